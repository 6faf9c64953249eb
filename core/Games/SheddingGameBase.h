#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Cards/CardStack.h"
#include "Cards/CardSuit.h"
#include "Cards/MessyStack.h"
#include "Games/GameBase.h"
#include "Games/SheddingRules.h"
#include "Platform/Elements.h"
#include "UI/Timer.h"

namespace cardroom {

class Card;
class Clickable;
class Draggable;
class Droppable;

// The base of the two shedding games, Mau-Mau and Crazy Eights: their table (the stock, the board heap, the
// hand template, the turn timer, the extra-action button and the picture of the named suit) and what their
// states share.
class SheddingGameBase : public GameBase {
public:
    static constexpr std::size_t DeckCards = 52;
    static constexpr std::size_t HandCards = 5;
    // Seconds the winner is shown before the next game starts.
    static constexpr double WinnerTime = 2.0;

    explicit SheddingGameBase(std::string name);
    ~SheddingGameBase() override;

    // Shows the picture of ChosenSuit on the table.
    void ShowChosenSuit();
    void HideChosenSuit() { SuitImage.SetActive(false); }

    CardStack DeckStack{"Deck"};
    MessyStack BoardStack{"Board"};
    CardStack HandTemplate{"HandTemplate"};
    cardroom::Timer Timer;
    Button AltActionButton{"AltActionButton"};
    // What the extra-action button does now, as a symbol and a word under it.
    Text AltActionSymbol{"AltActionSymbol"};
    Text AltActionCaption{"AltActionCaption"};
    Image SuitImage{"SuitImage"};
    // The suit named with the last wild card.
    CardSuit ChosenSuit = CardSuit::Club;
    // What the draws and passes of this game have shown of the hands.
    Strong::PlayRecord OpenPlay;

protected:
    const Strong::PlayRecord* Record() const override { return &OpenPlay; }
    // The suit under `key`; Clubs for anything that is not a suit.
    static CardSuit SuitOf(const PropertyTable& changed, const char* key);

    std::int32_t GetTurnTime(std::int32_t speed) const override { return speed != 0 ? 4 : 6; }
    std::unique_ptr<CardStack> CopyHandTemplate() override;
    std::size_t DeckSize() const override { return DeckCards; }
    void HideControls() override;
};

namespace Shedding {

// Card moves collected while a state computes its successor, run after it has been written.
using Moves = std::vector<std::pair<Card*, CardStack*>>;

// Runs the moves one after another, each to its end: flights of the room's card time, or instant ones.
FrameTask RunMoves(Moves moves, bool instant = false);

// The opening of a game after the shuffle: the first card of the stock is turned up on the board; a wild
// card turned up goes to the hand of the player on turn instead and the next one is turned up; then every
// seat is dealt up to five cards, the player on turn first, going right. Writes the board, the hands and
// the stock into `props` and collects the moves.
void Open(SheddingGameBase& game, CardRank wild, PropertyTable& props, Moves& moves);

// The end of a game: every hand, from the winner's on going right, and then the board from its top card
// down, go back to the stock in that order. Writes the emptied stacks and the stock into `props` and
// collects instant moves.
void CollectCards(SheddingGameBase& game, const Player& winner, PropertyTable& props, Moves& moves);

// Turns the board's cards under its top card into the stock without shuffling, collecting their moves, and
// writes the board.
void RefillStock(SheddingGameBase& game, StockOrder order, PropertyTable& props, Moves& moves);

// Every device proposes the seed of the next shuffle with the state `shuffle`; the first write wins.
void ProposeSeed(SheddingGameBase& game, std::int32_t shuffle);

// The end of a game won by the player on turn: the cards go back to the stock (CollectCards), the winner's
// point travels with the write of the state `start`, he is shown as the winner for a while, and the room
// controller may show an advertisement.
FrameTask EndGame(SheddingGameBase& game, std::int32_t start);

// Takes the card out of the hand of the player on turn and puts it on the board, writing both stacks.
// False when the card is not in that hand (the write of another device that is not understood).
bool DropOnBoard(SheddingGameBase& game, Card& card, PropertyTable& props);

// The affordances of one turn of this device's human: the board takes a dropped card, the acceptable
// cards can be dragged and clicked, the others are grey, the extra-action button is shown and the turn
// timer runs. A timeout clicks the last acceptable card. Every action first takes all of it away again; a
// dropped wild card then opens the suit picker for another turn's time, after which the suit the hand holds
// most of is named.
// What the extra-action button does on this turn: draw a card, pass, or take a chain's penalty cards.
enum class ExtraAction { Draw, Pass, TakePenalty };

class HumanOffer {
public:
    // What the human's choices do once the offer is gone.
    struct Actions {
        std::function<void()> Extra;
        ExtraAction ExtraKind = ExtraAction::Draw;
        CardRank Wild = CardRank::Jack;
        std::function<void(Card&)> Drop;
        std::function<void(Card&, CardSuit)> DropWild;
    };

    HumanOffer() = default;
    HumanOffer(const HumanOffer&) = delete;
    HumanOffer& operator=(const HumanOffer&) = delete;
    // A turn cut short (the table closes) leaves no affordance or picker behind.
    ~HumanOffer();

    void Make(SheddingGameBase& game, const std::vector<Card*>& acceptable,
              const std::vector<Card*>& unacceptable, Actions actions);
    void Reset();

    Droppable* Drop() const { return _drop; }
    const std::vector<Draggable*>& Drags() const { return _drags; }
    const std::vector<Clickable*>& Clicks() const { return _clicks; }

private:
    void OnDrop(Card& card, const Actions& actions);
    void StopAskingSuit();
    static void ShowExtraAction(SheddingGameBase& game, ExtraAction action);

    SheddingGameBase* _game = nullptr;
    Droppable* _drop = nullptr;
    std::vector<Draggable*> _drags;
    std::vector<Clickable*> _clicks;
    std::vector<Card*> _greyed;
    // The game whose suit picker this offer opened and waits on, if any.
    SheddingGameBase* _askingSuit = nullptr;
};

// Opens the suit picker; `onChosen` gets the suit the human picks. The caller runs its time limit.
void AskSuit(std::function<void(CardSuit)> onChosen);
// Closes the picker if it is open and forgets its listeners (the turn that opened it is over).
void CloseSuitPicker();

}  // namespace Shedding

}  // namespace cardroom
