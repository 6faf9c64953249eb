#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Cards/CardId.h"
#include "Cards/CardStack.h"
#include "Games/GameBase.h"
#include "Games/Remi/Props.h"
#include "Games/Remi/Rules.h"
#include "Games/Remi/State.h"
#include "Localization/TranslatedLabel.h"
#include "Platform/Elements.h"
#include "UI/Timer.h"

namespace cardroom::Remi {

class Play;
class Take;

// Remi's controller: after the deal the players take one card a turn, from the deck or the face-up board,
// lay melds down and off, and discard one card onto the board, until one goes out. It owns the table's
// stacks (deck, board, the melds, the hand template), the turn timer, the button that takes the top of the
// deck, the lay-down and discard buttons and the running sum of an opening, and what the room says of each
// seat's game (whether it opened, what it took from the board); the states in States/ carry the rules.
class Game : public GameBase {
public:
    static constexpr const char* PropTookCard = Props::PropTookCard;
    static constexpr std::size_t DeckCards = 52;
    // Seconds a table on which nothing can be taken stays in view before its cards go back to the deck.
    static constexpr double CollectDelay = 2.0;
    static constexpr std::int32_t MaxRefills = Rules::MaxRefills;
    // Seconds a strong computer player gives its search before its move is collected. The classic one moves
    // at once; the search runs off the frame thread meanwhile, and its budget keeps it well inside.
    static constexpr double StrongPause = 0.1;

    Game();
    ~Game() override;

    // Seconds this device's human has for each move of his melding phase (fast: speed not 0), the timer
    // starting again after each lay-down and lay-off: choosing an opening's cards one by one takes longer
    // than taking a card.
    static constexpr std::int32_t MeldSeconds(std::int32_t speed) { return speed != 0 ? 20 : 30; }

    // The player on the right of the one on turn.
    Player* NextPlayer() const;
    // The cards each hand is dealt: 10 at a table of two, else 7.
    static std::size_t HandSize(std::size_t players) { return players == 2 ? 10 : 7; }

    // The turn of this device's human while it waits for the choice, or none.
    Take* HumanTurn() const { return _humanTurn; }
    void SetHumanTurn(Take* take) { _humanTurn = take; }
    // The melding phase of this device's human while it waits for his move, or none.
    Play* HumanPlay() const { return _humanPlay; }
    void SetHumanPlay(Play* play) { _humanPlay = play; }

    // The melds on the table, in the order laid: the stacks that hold cards.
    std::vector<CardStack*> TableMeldStacks() const;
    std::vector<Meld> TableMelds() const;
    // The stack for the next meld laid, or none when every one is taken.
    CardStack* FreeMeldStack();
    bool HasOpened(const Player& player) const;
    // The card the player took from the board this turn while it is still in his hand, or none.
    Card* TakenFromBoard(const Player& player) const;
    // The card the seat last took from the board, if any.
    std::optional<CardId> LastTakenFromBoard(const Player& player) const;
    std::vector<CardStack*> Stacks() const override;

    CardStack DeckStack{"Deck"};
    CardStack BoardStack{"Board"};
    CardStack HandTemplate{"HandTemplate"};
    cardroom::Timer Timer;
    Button AltActionButton{"AltActionButton"};
    // The melding phase's buttons: lay the chosen cards down as a meld, discard the chosen card.
    Button LayDownButton{"LayDownButton"};
    Button DiscardButton{"DiscardButton"};
    // Their captions, in the device's language.
    TranslatedLabel LayDownLabel{"RemiLayDownLabel"};
    TranslatedLabel DiscardLabel{"RemiDiscardLabel"};
    // The worth of the melds chosen for an opening so far, against what an opening needs ("34 of 51" in
    // English).
    Text OpeningSum{"OpeningSum"};
    std::array<CardStack, Props::MaxMelds> MeldStacks;

    // The room's word on each seat's game, kept as the states run: whether it opened ("opened{n}"), what it
    // last took from the board ("tookBoard{n}"), the returns in a row ("returns") and the last card taken
    // ("dropCard"), and the times the deck was made again ("refills").
    std::array<bool, 4> Opened{};
    std::array<std::string, 4> TookBoard;
    std::int32_t Returns = 0;
    std::int32_t Refills = 0;
    std::string LastTook;
    // MeldSeconds at this room's speed, set as the game starts.
    std::int32_t MeldTime = 0;

protected:
    std::int32_t GetTurnTime(std::int32_t speed) const override { return speed != 0 ? 4 : 6; }
    std::string_view StateName(std::int32_t value) const override;
    std::unique_ptr<GameState> CreateState(std::int32_t value, const PropertyTable& changed) override;
    std::unique_ptr<CardStack> CopyHandTemplate() override;
    std::size_t DeckSize() const override { return DeckCards; }
    void HideControls() override;
    void ActivatePiles() override;
    void DeactivatePiles() override;
    void ReadRoomKeys(const PropertyTable& room) override;
    void OnActivated() override;

private:
    Take* _humanTurn = nullptr;
    Play* _humanPlay = nullptr;
};

}  // namespace cardroom::Remi
