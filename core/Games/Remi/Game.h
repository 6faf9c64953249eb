#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "Cards/CardStack.h"
#include "Games/GameBase.h"
#include "Games/Remi/Props.h"
#include "Games/Remi/State.h"
#include "Platform/Elements.h"
#include "UI/Timer.h"

namespace cardroom::Remi {

class Take;

// Remi's controller: after the deal the players take one card a turn, from the deck or the face-up board. It
// owns the table's stacks (deck, board, the hand template), the turn timer and the button that takes the
// top of the deck; the states in States/ carry the rules.
class Game : public GameBase {
public:
    static constexpr const char* PropTookCard = Props::PropTookCard;
    static constexpr std::size_t DeckCards = 52;
    // Seconds a table on which nothing can be taken stays in view before its cards go back to the deck.
    static constexpr double CollectDelay = 2.0;

    Game();
    ~Game() override;

    // The player on the right of the one on turn.
    Player* NextPlayer() const;
    // The cards each hand is dealt: 10 at a table of two, else 7.
    static std::size_t HandSize(std::size_t players) { return players == 2 ? 10 : 7; }

    // The turn of this device's human while it waits for the choice, or none.
    Take* HumanTurn() const { return _humanTurn; }
    void SetHumanTurn(Take* take) { _humanTurn = take; }

    CardStack DeckStack{"Deck"};
    CardStack BoardStack{"Board"};
    CardStack HandTemplate{"HandTemplate"};
    cardroom::Timer Timer;
    Button AltActionButton{"AltActionButton"};

protected:
    std::int32_t GetTurnTime(std::int32_t speed) const override { return speed != 0 ? 4 : 6; }
    std::string_view StateName(std::int32_t value) const override;
    std::unique_ptr<GameState> CreateState(std::int32_t value, const PropertyTable& changed) override;
    std::unique_ptr<CardStack> CopyHandTemplate() override;
    std::size_t DeckSize() const override { return DeckCards; }
    void HideControls() override;

private:
    Take* _humanTurn = nullptr;
};

}  // namespace cardroom::Remi
