// Remi for `cardroom-sim play`: its controller, and drivers that play a device's human through the cards
// offered on his turn, the extra-action button and the turn timer.
#include <algorithm>
#include <memory>
#include <vector>

#include "Games/Remi/Game.h"
#include "Games/Remi/States/Take.h"
#include "GestureDriver.h"
#include "Play.h"

namespace cardroom::sim {

namespace {

bool In(const CardStack& stack, const Card* card) {
    return std::find(stack.Cards.begin(), stack.Cards.end(), card) != stack.Cards.end();
}

// The bot takes the board's card when it goes with a card of the hand (the same rank, or the same suit and
// a neighbouring rank), else the deck's, with a click, a drop on the hand or the button, and tries again
// every frame until the turn is over. The monkey makes random gestures on any card of the table: clicks,
// drops on the hand, the board, the deck or nothing, drags held over several frames (the timer may end the
// turn under them), the button; some turns it lets time out. The idle player never acts: the timer takes
// for him.
class RemiDriver final : public GestureDriver<Remi::Game> {
public:
    using GestureDriver::GestureDriver;

private:
    // A turn is its Take state.
    std::optional<std::intptr_t> Turn() const override {
        Remi::Take* turn = _game.HumanTurn();
        if (!turn) return std::nullopt;
        return reinterpret_cast<std::intptr_t>(turn);
    }

    void NewTurn() override {
        if (Kind() == DriverKind::Bot) return ActIn(Between(0.2, 2.0));
        if (Kind() != DriverKind::Monkey) return;
        _idle = Chance(0.15);
        ActIn(Between(0, 1.5));
    }

    void OnTime() override {
        Remi::Take* turn = _game.HumanTurn();
        if (Kind() == DriverKind::Bot) return Choose(*turn);
        if (Kind() != DriverKind::Monkey || _idle) return;
        if (Holding())
            LetGo(Any(Targets()));
        else
            Gesture();
        ActIn(Between(0, 1.5));
    }

    void Choose(const Remi::Take& turn) {
        Card* card = Choice(turn);
        if (!card) return;
        if (In(*_game.Deck, card) && Chance(0.3))
            _game.AltActionButton.Click();
        else if (Chance(0.5))
            Drag(*card, OwnHand());
        else
            Click(*card);
    }

    Card* Choice(const Remi::Take& turn) const {
        const auto& offered = turn.Offered();
        for (Card* card : offered)
            if (In(*_game.Board, card) && GoesWithHand(*card)) return card;
        return offered.empty() ? nullptr : offered.front();
    }

    static bool GoesWithHand(const Card& card) {
        for (const Card* own : Hand()) {
            const int gap = static_cast<int>(own->Rank()) - static_cast<int>(card.Rank());
            if (own->Rank() == card.Rank() || (own->Suit() == card.Suit() && (gap == 1 || gap == -1)))
                return true;
        }
        return false;
    }

    void Gesture() {
        Card* card = Any(TableCards());
        const double roll = Between(0, 1);
        if (roll < 0.1) {
            _game.AltActionButton.Click();
        } else if (!card) {
            return;
        } else if (roll < 0.5) {
            Click(*card);
        } else if (roll < 0.8) {
            Drag(*card, Any(Targets()));
        } else {
            Hold(*card, 500, 300);
        }
    }

    std::vector<Card*> TableCards() const {
        std::vector<Card*> cards;
        for (const CardStack* stack : _game.Stacks())
            cards.insert(cards.end(), stack->Cards.begin(), stack->Cards.end());
        return cards;
    }

    std::vector<SceneObject*> Targets() const { return {OwnHand(), _game.Board, _game.Deck, nullptr}; }

    bool _idle = false;
};

}  // namespace

const PlayGame* RemiPlay() {
    static const PlayGame game = PlayedBy<Remi::Game, RemiDriver>(GameName::Rem, Remi::Props::Get);
    return &game;
}

}  // namespace cardroom::sim
