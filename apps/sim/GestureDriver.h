#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "Cards/Card.h"
#include "Cards/CardStack.h"
#include "Cards/Pointer.h"
#include "Core/Player.h"
#include "Core/Rum.h"
#include "Games/GameBase.h"
#include "Platform/DeviceContext.h"
#include "Play.h"
#include "RoomService/RoomService.h"
#include "ScoreAudit.h"
#include "UI/SharedDialogs.h"
#include "Utils/SubtractiveRandom.h"

namespace cardroom::sim {

// The gestures a person makes at the table and the rhythm of his turns: he notices that his turn has come,
// waits until the moment he set, then acts. A game says what its turn is (Turn) and what to do on it; every
// random choice comes from the driver's own generator, in the order the game's driver asks for it, so that a
// seed gives the same run.
template <class TGame>
class GestureDriver : public HumanDriver {
public:
    GestureDriver(DriverKind kind, TGame& game, SubtractiveRandom& random)
        : _game(game), _kind(kind), _random(random) {}

    void Act() final {
        if (Interject()) return;
        const std::optional<std::intptr_t> turn = Turn();
        if (!turn) {
            _turn.reset();
            return Waiting();
        }
        if (turn != _turn) {
            _turn = turn;
            NewTurn();
        }
        if (Now() >= _actAt) OnTime();
    }

protected:
    // What tells one turn of the human from the next (its step, its state) while he is on turn; none while
    // he is not.
    virtual std::optional<std::intptr_t> Turn() const = 0;
    // Something that asks for the human before his turn does (a dialog); true when this frame went to it.
    virtual bool Interject() { return false; }
    // A turn of the human has begun.
    virtual void NewTurn() {}
    // The moment set with ActIn has come, during the human's turn.
    virtual void OnTime() {}
    // Another seat is on turn.
    virtual void Waiting() {}

    DriverKind Kind() const { return _kind; }
    void ActIn(double seconds) { _actAt = Now() + seconds; }
    static double Now() { return DeviceContext::Current().GetClock().Now(); }
    SubtractiveRandom& Random() { return _random; }
    double Between(double low, double high) { return low + (high - low) * _random.NextDouble(); }
    bool Chance(double share) { return _random.NextDouble() < share; }
    template <class T>
    T* Any(const std::vector<T*>& items) {
        if (items.empty()) return nullptr;
        return items[static_cast<std::size_t>(_random.Next(static_cast<std::int32_t>(items.size())))];
    }

    static std::vector<CardId> Ids(const std::vector<Card*>& cards) {
        std::vector<CardId> ids;
        ids.reserve(cards.size());
        for (const Card* card : cards) ids.push_back(card->Id());
        return ids;
    }
    static CardStack* OwnHand() { return Rum::Me() ? Rum::Me()->Hand : nullptr; }
    static const std::vector<Card*>& Hand() {
        static const std::vector<Card*> none;
        const CardStack* hand = OwnHand();
        return hand ? hand->Cards : none;
    }
    const std::vector<Card*>& Board() const { return _game.Board->Cards; }
    SceneObject* BoardStack() const { return _game.Board; }

    static void Click(Card& card) { Pointer::Click(card); }
    // A card carried from where it lies and let go over `target` (the board, a card, a hand, or nothing).
    static void Drag(Card& card, SceneObject* target) {
        SceneObject* dragged = Pointer::BeginDrag(card);
        if (!dragged) return;
        Pointer::Drag(*dragged, {0, 0});
        Pointer::EndDrag(*dragged, target);
    }
    // Plays the card as a person would: by a click or by dragging it onto the board.
    void PlayCard(Card& card) {
        if (Chance(0.5))
            Click(card);
        else
            Drag(card, BoardStack());
    }
    // The monkey's gestures on a card of the hand picked at random (none on an empty hand): a click, a drag
    // onto the board, a drag let go beside the board (over nothing, or over another card of the hand).
    void ClickAnyOf(const std::vector<Card*>& cards) {
        if (Card* card = Any(cards)) Click(*card);
    }
    void DragAnyOntoBoard() {
        if (Card* card = Any(Hand())) Drag(*card, BoardStack());
    }
    void DropAnyAside() {
        if (Card* card = Any(Hand()))
            Drag(*card, Chance(0.5) ? nullptr : static_cast<SceneObject*>(Any(Hand())));
    }
    void HoldAny() {
        if (Card* card = Any(Hand())) Hold(*card, 100, 100);
    }

    // A drag held over several frames: the card is lifted and carried somewhere within the reach of the
    // canvas's origin, and let go by a later LetGo (the turn may end under it).
    void Hold(Card& card, double reachX, double reachY) {
        _held = Pointer::BeginDrag(card);
        if (_held) Pointer::Drag(*_held, {Between(-reachX, reachX), Between(-reachY, reachY)});
    }
    bool Holding() const { return _held != nullptr; }
    void LetGo(SceneObject* target) { Pointer::EndDrag(*std::exchange(_held, nullptr), target); }

    TGame& _game;

private:
    DriverKind _kind;
    SubtractiveRandom& _random;
    std::optional<std::intptr_t> _turn;
    double _actAt = 0;
    SceneObject* _held = nullptr;
};

// The pace of a player who makes one move a turn: the bot plays the game's choice once after a moment's
// thought; the monkey sleeps through some turns, and on the others makes a random gesture of the game's
// every so often, ending a held drag first; the idle player never acts. A game adds its turn test, its
// choice and its gestures; the driver's device audits the game's awards by the game's `Scores`.
template <class TGame, const ScoreRules& Scores>
class OneMoveDriver : public GestureDriver<TGame> {
public:
    OneMoveDriver(DriverKind kind, TGame& game, SubtractiveRandom& random)
        : GestureDriver<TGame>(kind, game, random), _audit(RoomService::Of(game.Device()), Scores) {}

protected:
    using Base = GestureDriver<TGame>;
    using Base::Any;
    using Base::BoardStack;
    using Base::Chance;
    using Base::ClickAnyOf;
    using Base::Hand;
    using Base::Kind;

    // The bot's move: the computer player's choice, played through the human path.
    virtual void Choose() = 0;
    // One random gesture of the monkey, chosen by `roll` (uniform in [0, 1)).
    virtual void Gesture(double roll) = 0;

private:
    void NewTurn() override {
        if (Kind() == DriverKind::Bot) {
            this->ActIn(this->Between(0.3, 2.0));
            _done = false;
        } else if (Kind() == DriverKind::Monkey) {
            _sleeping = Chance(0.15);
            this->ActIn(this->Between(0.05, 1.5));
        }
    }

    void OnTime() override {
        if (Kind() == DriverKind::Bot && !_done) {
            _done = true;
            Choose();
        } else if (Kind() == DriverKind::Monkey && !_sleeping) {
            this->ActIn(this->Between(0.05, 1.2));
            if (this->Holding()) return EndHeldDrag();
            Gesture(this->Random().NextDouble());
        }
    }

    void Waiting() override {
        if (Kind() != DriverKind::Monkey) return;
        EndHeldDrag();
        // Gestures while another seat is on turn reach no affordance.
        if (Chance(0.002)) ClickAnyOf(Hand());
    }

    void EndHeldDrag() {
        if (this->Holding()) this->LetGo(Chance(0.7) ? BoardStack() : nullptr);
    }

    ScoreAudit _audit;
    bool _done = false;
    bool _sleeping = false;
};

// What the simulator needs of a game played by TDriver, a driver class constructed with (kind, game,
// random) for every kind: the game's initial room keys and its controller, with the shared dialog templates
// registered first for a game that shows them.
template <class TGame, class TDriver>
PlayGame PlayedBy(GameName name, PropertyTable (*initialProperties)(), bool sharedDialogs = false) {
    PlayGame game;
    game.Game = name;
    game.InitialProperties = initialProperties;
    game.MakeController = [sharedDialogs]() -> std::unique_ptr<GameBase> {
        if (sharedDialogs) SharedDialogs::RegisterDefaultTemplates();
        return std::make_unique<TGame>();
    };
    game.MakeDriver = [](DriverKind kind, GameBase& controller,
                         SubtractiveRandom& random) -> std::unique_ptr<HumanDriver> {
        return std::make_unique<TDriver>(kind, static_cast<TGame&>(controller), random);
    };
    return game;
}

}  // namespace cardroom::sim
