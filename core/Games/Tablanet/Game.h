#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Cards/CardStack.h"
#include "Games/Tablanet/Props.h"
#include "Games/Tablanet/Rules.h"
#include "Games/Tablanet/State.h"
#include "Games/TeamGameBase.h"
#include "Platform/Elements.h"
#include "UI/Timer.h"

namespace cardroom::Tablanet {

class Play;

// Tablanet's controller: two teams fish board cards whose values add up to the played card's. It owns the
// table's stacks (deck, board, the two team piles with their score captions, the hand template) and the turn
// timer; the states in States/ carry the rules.
class Game : public TeamGameBase, public Rules {
public:
    static constexpr const char* PropHandCard = Props::PropHandCard;
    static constexpr const char* PropBoardCards = Props::PropBoardCards;
    static std::string PropTables(Team team) { return Props::PropTables(team); }
    static constexpr std::int32_t DeckCards = 52;
    // How long the other devices show a move before its cards fly.
    static constexpr double ShowMoveTime = 1.5;
    // The tint of selected and captured cards.
    static constexpr Color CaptureColor{1, 0.92156863f, 0.015686275f, 1};
    // The board cards the card a player holds could take.
    static constexpr Color CapturableColor{0.62f, 0.93f, 0.62f, 1};
    // How often a computer player facing a crowded table gives its first card without looking.
    static constexpr double CarelessShare = 0.3;

    Game();
    ~Game() override;

    // The tablas of a team in the current game, as this device knows the room.
    std::int32_t TablesOf(Team team) const;
    // The turn of this device's human while it waits for the move, or none.
    Play* HumanTurn() const { return _humanTurn; }
    void SetHumanTurn(Play* play) { _humanTurn = play; }

    CardStack DeckStack{"Deck"};
    CardStack BoardStack{"Board"};
    CardStack FirstPileStack{"Pile0"};
    CardStack SecondPileStack{"Pile1"};
    Text FirstPileText{"Pile0Text"};
    Text SecondPileText{"Pile1Text"};
    CardStack HandTemplate{"HandTemplate"};
    cardroom::Timer Timer;

protected:
    std::int32_t GetTurnTime(std::int32_t speed) const override { return speed != 0 ? 10 : 20; }
    std::string_view StateName(std::int32_t value) const override;
    std::unique_ptr<GameState> CreateState(std::int32_t value, const PropertyTable& changed) override;
    std::unique_ptr<CardStack> CopyHandTemplate() override;
    std::size_t DeckSize() const override { return DeckCards; }
    void HideControls() override;

private:
    Play* _humanTurn = nullptr;
};

}  // namespace cardroom::Tablanet
