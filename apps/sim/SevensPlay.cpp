// Sevens in the simulator: its room, its controller, and the scripted humans that play it through the card
// affordances and the surrender button.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Cards/Card.h"
#include "Cards/Droppable.h"
#include "Cards/Pointer.h"
#include "Core/Player.h"
#include "Core/Rum.h"
#include "Games/Sevens/Game.h"
#include "Games/Sevens/Props.h"
#include "Games/Sevens/Rules.h"
#include "Platform/DeviceContext.h"
#include "Platform/Log.h"
#include "Play.h"
#include "RoomService/RoomService.h"
#include "RoomService/RoomServiceListener.h"
#include "UI/SharedDialogs.h"
#include "Utils/SubtractiveRandom.h"

namespace cardroom::sim {

namespace {

using Sevens::Game;
using Sevens::Rules;
using Sevens::State;

std::vector<CardId> Ids(const StringArray& refs) {
    std::vector<CardId> ids;
    ids.reserve(refs.size());
    for (const auto& ref : refs) ids.push_back(CardReference::Parse(ref));
    return ids;
}

// Checks on one device that every game gives one point to each player of the team its piles make the
// winner (on an equal share the team of "last") and nothing to the others, and that the winners' first seat
// leads the next game. When GameEnd arrives the room holds the piles of the last round; the write that
// follows carries the new totals. A difference is an error line, which fails the run.
class ScoreAudit final : public RoomServiceListener {
public:
    explicit ScoreAudit(RoomService& room) : _room(room) { _room.AddListener(this); }
    ~ScoreAudit() override { _room.RemoveListener(this); }
    ScoreAudit(const ScoreAudit&) = delete;
    ScoreAudit& operator=(const ScoreAudit&) = delete;

    void OnRoomPropertiesChanged(const PropertyTable& changed) override {
        const auto state = changed.GetInt(Game::PropState);
        if (state == static_cast<int>(State::GameEnd)) return Expect(_room.RoomProperties());
        if (state == static_cast<int>(State::GameStart) && _winner) Check(_room.RoomProperties());
    }

private:
    void Expect(const PropertyTable& room) {
        const auto stack = [&](const char* key) {
            return Ids(room.GetStringArray(key).value_or(StringArray{}));
        };
        const auto [team, type] =
            Rules::TeamWonAndType({{Team::First, stack("Pile0")}, {Team::Second, stack("Pile1")}});
        _winner = team.value_or(TeamOfSeat(room.GetInt(Game::PropLast).value_or(0)));
        _pointsBefore.clear();
        for (int seat = 0; seat < _room.CurrentRoom().maxPlayers; ++seat)
            _pointsBefore.push_back(room.GetInt(Player::PropPoints(seat)).value_or(0));
    }

    void Check(const PropertyTable& room) {
        for (std::size_t seat = 0; seat < _pointsBefore.size(); ++seat) {
            const int s = static_cast<int>(seat);
            const int award = room.GetInt(Player::PropPoints(s)).value_or(0) - _pointsBefore[seat];
            const int expected = TeamOfSeat(s) == *_winner ? 1 : 0;
            if (award != expected)
                Log::Error("Seat " + std::to_string(s) + " got " + std::to_string(award) +
                           " points for a game whose piles give " + std::to_string(expected));
        }
        // The first seat of a team is its number.
        if (room.GetInt(Game::PropFirst) != static_cast<int>(*_winner))
            Log::Error("The next game is led by seat " +
                       std::to_string(room.GetInt(Game::PropFirst).value_or(-1)) +
                       ", not by the winners' first seat");
        _winner.reset();
    }

    RoomService& _room;
    std::optional<Team> _winner;
    std::vector<std::int32_t> _pointsBefore;
};

// The gestures a person makes at the table, and what such a person sees of it: the cards offered in his
// hand, the board, and the surrender button.
class SevensDriver : public HumanDriver {
public:
    SevensDriver(Game& game, SubtractiveRandom& random)
        : _game(game), _random(random), _audit(RoomService::Of(game.Device())) {}

    void Act() override {
        // The board takes a drop only while this device's human is on turn.
        if (!_game.Board->GetBehaviour<Droppable>()) return Waiting();
        if (_game.Step() != _turnStep) {
            _turnStep = _game.Step();
            NewTurn();
        }
        OnTurn();
    }

protected:
    virtual void NewTurn() {}
    virtual void OnTurn() = 0;
    virtual void Waiting() {}

    double Now() const { return _game.Device().GetClock().Now(); }
    double Between(double low, double high) { return low + (high - low) * _random.NextDouble(); }
    bool Chance(double p) { return _random.NextDouble() < p; }
    template <class T>
    T* Any(const std::vector<T*>& items) {
        if (items.empty()) return nullptr;
        return items[static_cast<std::size_t>(_random.Next(static_cast<std::int32_t>(items.size())))];
    }

    const std::vector<Card*>& Hand() const {
        static const std::vector<Card*> none;
        Player* me = Rum::Me();
        return me && me->Hand ? me->Hand->Cards : none;
    }
    // The leader may give the round up.
    bool MaySurrender() const { return _game.AltActionButton.ActiveInHierarchy(); }
    void Surrender() { _game.AltActionButton.Click(); }

    static void Click(Card& card) { Pointer::Click(card); }
    // A drag that lets go over `target` (the board, a card, or nothing).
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
            Drag(card, _game.Board);
    }

    Game& _game;
    SubtractiveRandom& _random;

private:
    ScoreAudit _audit;
    std::int32_t _turnStep = -1;
};

// Plays the computer player's choice after a moment's thought: on its turn the card the computer would
// play, and as a leader who may continue the computer's continue-or-surrender choice.
class BotDriver final : public SevensDriver {
public:
    using SevensDriver::SevensDriver;

private:
    void NewTurn() override {
        _actAt = Now() + Between(0.3, 2.0);
        _done = false;
    }
    void OnTurn() override {
        if (_done || Now() < _actAt) return;
        _done = true;
        const std::vector<Card*> hand = Hand();
        const std::vector<Card*>& board = _game.Board->Cards;
        if (hand.empty()) return;
        if (MaySurrender()) {
            const auto card = Rules::BotContinueCard(Game::Ids(hand), board.front()->Rank(), _random);
            if (!card) return Surrender();
            return PlayCard(*hand[*card]);
        }
        const bool teamHoldsRound = !board.empty() && _game.GetRoundWinner()->Team == Rum::Me()->Team;
        PlayCard(*hand[Rules::BotPlayCard(Game::Ids(hand), Game::Ids(board), teamHoldsRound)]);
    }

    double _actAt = 0;
    bool _done = false;
};

// Random gestures: clicks and drags of any hand card (the grey ones included), drops beside the board, drags
// held over several frames, now and then the surrender button, and now and then a turn left to time out.
class MonkeyDriver final : public SevensDriver {
public:
    using SevensDriver::SevensDriver;

private:
    void NewTurn() override {
        _sleeping = Chance(0.15);
        _nextAt = Now() + Between(0.05, 1.5);
    }

    void Waiting() override {
        EndHeldDrag();
        // Gestures while another seat is on turn reach no affordance.
        if (Chance(0.002))
            if (Card* card = Any(Hand())) Click(*card);
    }

    void OnTurn() override {
        if (_sleeping || Now() < _nextAt) return;
        _nextAt = Now() + Between(0.05, 1.2);
        if (_held) return EndHeldDrag();
        const double r = _random.NextDouble();
        if (r < 0.40) {
            if (Card* card = Any(Hand())) Click(*card);
        } else if (r < 0.60) {
            if (Card* card = Any(Hand())) Drag(*card, _game.Board);
        } else if (r < 0.72) {
            if (Card* card = Any(Hand()))
                Drag(*card, Chance(0.5) ? nullptr : static_cast<SceneObject*>(Any(Hand())));
        } else if (r < 0.82) {
            HoldDrag();
        } else if (r < 0.90) {
            if (MaySurrender()) Surrender();
        }
    }

    void HoldDrag() {
        Card* card = Any(Hand());
        if (!card) return;
        _held = Pointer::BeginDrag(*card);
        if (_held) Pointer::Drag(*_held, {Between(-100, 100), Between(-100, 100)});
    }
    void EndHeldDrag() {
        if (!_held) return;
        SceneObject* held = std::exchange(_held, nullptr);
        Pointer::EndDrag(*held, Chance(0.7) ? _game.Board : nullptr);
    }

    bool _sleeping = false;
    double _nextAt = 0;
    SceneObject* _held = nullptr;
};

// Never acts: every turn ends with the timeout's move (the last card, or giving the round up).
class IdleDriver final : public SevensDriver {
public:
    using SevensDriver::SevensDriver;

private:
    void OnTurn() override {}
};

std::unique_ptr<HumanDriver> MakeDriver(DriverKind kind, GameBase& base, SubtractiveRandom& random) {
    auto& game = static_cast<Game&>(base);
    switch (kind) {
        case DriverKind::Bot:
            return std::make_unique<BotDriver>(game, random);
        case DriverKind::Monkey:
            return std::make_unique<MonkeyDriver>(game, random);
        case DriverKind::Idle:
            return std::make_unique<IdleDriver>(game, random);
    }
    return nullptr;
}

}  // namespace

const PlayGame* SevensPlay() {
    static const PlayGame game{GameName::Sdm, [] { return Sevens::Props::Get(); },
                               [] {
                                   SharedDialogs::RegisterDefaultTemplates();
                                   return std::make_unique<Game>();
                               },
                               MakeDriver};
    return &game;
}

}  // namespace cardroom::sim
