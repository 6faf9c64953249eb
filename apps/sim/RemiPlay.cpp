// Remi for `cardroom-sim play`: its controller, and drivers that play a device's human through the cards
// offered on his turn, the extra-action button and the turn timer.
#include <algorithm>
#include <memory>
#include <vector>

#include "Cards/Card.h"
#include "Cards/Pointer.h"
#include "Core/Player.h"
#include "Core/Rum.h"
#include "Games/Remi/Game.h"
#include "Games/Remi/States/Take.h"
#include "Platform/DeviceContext.h"
#include "Play.h"
#include "Utils/SubtractiveRandom.h"

namespace cardroom::sim {

namespace {

double Now() {
    return DeviceContext::Current().GetClock().Now();
}

bool In(const CardStack& stack, const Card* card) {
    return std::find(stack.Cards.begin(), stack.Cards.end(), card) != stack.Cards.end();
}

// What every driver of Remi does: it notices the human's turn, thinks a while, then acts on it.
class RemiDriver : public HumanDriver {
public:
    RemiDriver(Remi::Game& game, SubtractiveRandom& random) : _game(game), _random(random) {}

    void Act() override {
        Remi::Take* turn = _game.HumanTurn();
        if (turn != _turn) {
            _turn = turn;
            if (turn) OnTurn();
        }
        if (turn && Now() >= _actAt) OnTime(*turn);
    }

protected:
    // A turn of the human has begun.
    virtual void OnTurn() = 0;
    // The time set with ActIn has come during the turn.
    virtual void OnTime(Remi::Take& turn) = 0;

    void ActIn(double seconds) { _actAt = Now() + seconds; }
    double Between(double low, double high) { return low + (high - low) * _random.NextDouble(); }
    bool Chance(double share) { return _random.NextDouble() < share; }
    template <class T>
    T* Any(const std::vector<T*>& items) {
        if (items.empty()) return nullptr;
        return items[static_cast<std::size_t>(_random.Next(static_cast<std::int32_t>(items.size())))];
    }
    CardStack* OwnHand() const { return Rum::Me() ? Rum::Me()->Hand : nullptr; }
    Remi::Game& Game() const { return _game; }

    // A card carried from where it lies and let go over the target.
    static void Drop(Card& card, SceneObject* target) {
        if (SceneObject* dragged = Pointer::BeginDrag(card)) {
            Pointer::Drag(*dragged, {0, 0});
            Pointer::EndDrag(*dragged, target);
        }
    }

private:
    Remi::Game& _game;
    SubtractiveRandom& _random;
    Remi::Take* _turn = nullptr;
    double _actAt = 0;
};

// Takes the board's card when it goes with a card of the hand (the same rank, or the same suit and a
// neighbouring rank), else the deck's, with a click, a drop on the hand or the button.
class BotDriver final : public RemiDriver {
public:
    using RemiDriver::RemiDriver;

private:
    void OnTurn() override { ActIn(Between(0.2, 2.0)); }

    void OnTime(Remi::Take& turn) override {
        Card* card = Choice(turn);
        if (!card) return;
        if (In(*Game().Deck, card) && Chance(0.3))
            Game().AltActionButton.Click();
        else if (Chance(0.5))
            Drop(*card, OwnHand());
        else
            Pointer::Click(*card);
    }

    Card* Choice(const Remi::Take& turn) const {
        const auto& offered = turn.Offered();
        for (Card* card : offered)
            if (In(*Game().Board, card) && GoesWithHand(*card)) return card;
        return offered.empty() ? nullptr : offered.front();
    }

    bool GoesWithHand(const Card& card) const {
        const CardStack* hand = OwnHand();
        if (!hand) return false;
        for (const Card* own : hand->Cards) {
            const int gap = static_cast<int>(own->Rank()) - static_cast<int>(card.Rank());
            if (own->Rank() == card.Rank() || (own->Suit() == card.Suit() && (gap == 1 || gap == -1)))
                return true;
        }
        return false;
    }
};

// Random gestures on any card of the table: clicks, drops on the hand, the board, the deck or nothing, drags
// held over several frames (the timer may end the turn under them), the button; some turns it lets time
// out.
class MonkeyDriver final : public RemiDriver {
public:
    using RemiDriver::RemiDriver;

private:
    void OnTurn() override {
        _idle = Chance(0.15);
        ActIn(Between(0, 1.5));
    }

    void OnTime(Remi::Take&) override {
        if (_idle) return;
        if (_dragged) {
            Pointer::EndDrag(*_dragged, Any(Targets()));
            _dragged = nullptr;
        } else {
            Gesture();
        }
        ActIn(Between(0, 1.5));
    }

    void Gesture() {
        Card* card = Any(TableCards());
        const double roll = Between(0, 1);
        if (roll < 0.1) {
            Game().AltActionButton.Click();
        } else if (!card) {
            return;
        } else if (roll < 0.5) {
            Pointer::Click(*card);
        } else if (roll < 0.8) {
            Drop(*card, Any(Targets()));
        } else if (SceneObject* dragged = Pointer::BeginDrag(*card)) {
            Pointer::Drag(*dragged, {Between(-500, 500), Between(-300, 300)});
            _dragged = dragged;
        }
    }

    std::vector<Card*> TableCards() {
        std::vector<Card*> cards;
        for (const CardStack* stack : Game().Stacks())
            cards.insert(cards.end(), stack->Cards.begin(), stack->Cards.end());
        return cards;
    }

    std::vector<SceneObject*> Targets() { return {OwnHand(), Game().Board, Game().Deck, nullptr}; }

    bool _idle = false;
    SceneObject* _dragged = nullptr;
};

std::unique_ptr<HumanDriver> MakeDriver(DriverKind kind, GameBase& game, SubtractiveRandom& random) {
    auto& remi = static_cast<Remi::Game&>(game);
    switch (kind) {
        case DriverKind::Bot:
            return std::make_unique<BotDriver>(remi, random);
        case DriverKind::Monkey:
            return std::make_unique<MonkeyDriver>(remi, random);
        case DriverKind::Idle:
            break;
    }
    return nullptr;
}

}  // namespace

const PlayGame* RemiPlay() {
    static const PlayGame game{GameName::Rem, [] { return Remi::Props::Get(); },
                               [] { return std::make_unique<Remi::Game>(); }, MakeDriver};
    return &game;
}

}  // namespace cardroom::sim
