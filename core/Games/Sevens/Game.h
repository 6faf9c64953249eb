#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "Cards/CardStack.h"
#include "Games/Sevens/Props.h"
#include "Games/Sevens/Rules.h"
#include "Games/Sevens/State.h"
#include "Games/TeamGameBase.h"
#include "Platform/Elements.h"
#include "UI/Timer.h"

namespace cardroom {
class Card;
}

namespace cardroom::Sevens {

// Sevens' controller: two teams play rounds in which Sevens are wild and a leader may continue a round the
// other team holds or give it up; Tens and Aces win the game. It owns the table's stacks (deck, the round
// on the board, the two team piles with their captions, the hand template), the turn timer and the
// surrender button; the states in States/ carry the rules.
class Game : public TeamGameBase {
public:
    static constexpr const char* PropDropCard = Props::PropDropCard;
    static constexpr std::size_t DeckCards = 32;

    Game();
    ~Game() override;

    // The identities of the cards, in order (the rules work on them).
    static std::vector<CardId> Ids(const std::vector<Card*>& cards);
    // A Ten or an Ace.
    static bool IsValuableCard(const Card& card);
    // A Seven, or a card of the rank of the round's first card; the round must have begun.
    bool IsContinuationCard(const Card& card) const;
    // The player who played the round's last continuing card.
    Player* GetRoundWinner() const;

    CardStack DeckStack{"Deck"};
    CardStack BoardStack{"Board"};
    CardStack FirstPileStack{"Pile0"};
    CardStack SecondPileStack{"Pile1"};
    Text FirstPileText{"Pile0Text"};
    Text SecondPileText{"Pile1Text"};
    CardStack HandTemplate{"HandTemplate"};
    cardroom::Timer Timer;
    // Shown only to a human leader who may continue a round: he gives it up.
    Button AltActionButton{"AltActionButton"};
    // The give-up button's symbol and the word under it.
    Text AltActionSymbol{"AltActionSymbol"};
    Text AltActionCaption{"AltActionCaption"};

protected:
    std::int32_t GetTurnTime(std::int32_t speed) const override { return speed != 0 ? 4 : 10; }
    std::string_view StateName(std::int32_t value) const override;
    std::unique_ptr<GameState> CreateState(std::int32_t value, const PropertyTable& changed) override;
    std::unique_ptr<CardStack> CopyHandTemplate() override;
    std::size_t DeckSize() const override { return DeckCards; }
    void HideControls() override;
};

}  // namespace cardroom::Sevens
