/*
 * Runs a scripted game whose states advance by writing room properties: a state's coroutine writes
 * the change that names its successor, and MakeState builds a state object from a state value and
 * the keys changed with it. The path is Start, Shuffle, then Play and Moved in alternation until
 * enough moves are counted, then End and back to Start. The states share the game object through
 * Ctx, where they leave counters and records for tests to read and find the public switches that
 * steer them.
 */
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Cards/CardStack.h"
#include "Core/Player.h"
#include "Core/Rum.h"
#include "Games/GameBase.h"
#include "Games/StateImpl.h"
#include "Games/TeamGameBase.h"
#include "Platform/Frames.h"
#include "Utils/GRandom.h"

namespace cardroom::test {

// A small team game on the framework, for tests of the loop, the seats and the room controller: after a
// shuffle the seats move in turn, MovesPerGame moves make a game, and the end of a game gives every seat its
// seat number + 1 in points. A human moves HumanDelay seconds after his turn starts (unless HumanPaused).
// Its seat picker, the team dialog, is used only when UseSeatPicker is set.
class FakeGame : public TeamGameBase {
public:
    // StateName indexes its array with these values and uses End as the upper bound, so the order
    // must match that array and End must stay last.
    enum State { Start = 0, Shuffle = 1, Play = 2, Moved = 3, End = 4 };
    static constexpr const char* PropMoves = "moves";
    static constexpr std::int32_t MovesPerGame = 6;

    // A stack that notes its activation with the name it had then.
    class NotedStack : public CardStack {
    public:
        NotedStack(std::string name, std::vector<std::string>& journal)
            : CardStack(std::move(name)), _journal(journal) {
            SetActive(false);
        }

    protected:
        void OnActivated() override {
            // Noted before the base handler runs, so the entry keeps the name from the moment of
            // activation.
            _journal.push_back("activate " + Name());
            CardStack::OnActivated();
        }

    private:
        std::vector<std::string>& _journal;
    };

    static PropertyTable Props() {
        return PropertyTable{{PropStep, 0},  {PropState, 0}, {PropCurrent, 0},
                             {PropFirst, 0}, {PropLast, 0},  {PropMoves, 0}};
    }

    // The base's Deck and Board point at members of this object, so it must stay at one address
    // once constructed.
    FakeGame()
        : TeamGameBase("FakeGame"),
          _deck("Deck", Journal),
          _board("Board", Journal),
          _pile0("Pile0", Journal),
          _pile1("Pile1", Journal) {
        Deck = &_deck;
        Board = &_board;
        _pile0.SetPosition({0, -300});
        _pile1.SetPosition({0, 300});
        SetPiles(_pile0, _pile1);
    }

    SceneObject* SeatPicker() override { return UseSeatPicker ? TeamGameBase::SeatPicker() : nullptr; }
    bool UseSeatPicker = false;
    // The cards the room's stacks hold (the fake's states never move a card).
    std::size_t CardsInPlay = 0;

    // Declared before the stacks that hold a reference to it, so it is built before them and
    // destroyed after them.
    std::vector<std::string> Journal;
    std::vector<std::int32_t> Seeds;         // the seed every Shuffle ran with
    // A value of 1 means the state started alone; 2 means an earlier state was still in its wait.
    std::vector<std::int32_t> RunningPeaks;  // states running at once, at every start
    std::int32_t Running = 0;
    std::int32_t EndsRun = 0;
    // The points each seat showed when an End state began on this device.
    std::vector<std::vector<std::int32_t>> PointsAtEnd;
    double HumanDelay = 0.2;
    bool HumanPaused = false;
    bool FailNextShuffle = false;
    std::int32_t StartsWithState = -1;  // the first state this device ran

    // Defined below the state classes, because make_unique needs them complete.
    std::unique_ptr<GameState> MakeState(std::int32_t value, const PropertyTable& changed);

protected:
    std::int32_t GetTurnTime(std::int32_t speed) const override { return speed != 0 ? 10 : 20; }
    std::string_view StateName(std::int32_t value) const override {
        static constexpr std::string_view names[] = {"Start", "Shuffle", "Play", "Moved", "End"};
        if (value < 0 || value > End) throw std::out_of_range("state " + std::to_string(value));
        return names[value];
    }
    std::unique_ptr<GameState> CreateState(std::int32_t value, const PropertyTable& changed) override {
        return MakeState(value, changed);
    }
    std::unique_ptr<CardStack> CopyHandTemplate() override {
        Journal.push_back("copy hand");
        return std::make_unique<NotedStack>("HandTemplate(Clone)", Journal);
    }
    std::size_t DeckSize() const override { return CardsInPlay; }
    void SetUpTeams() override {
        Journal.push_back("teams");
        TeamGameBase::SetUpTeams();
    }
    void ReadRoomKeys(const PropertyTable& room) override {
        // Written before the base reads the keys, so it shows the step and player as they were
        // until then; -1 stands for no current player.
        Journal.push_back("keys step " + std::to_string(Step()) + " current " +
                          std::to_string(CurrentPlayer ? CurrentPlayer->Seat : -1));
        TeamGameBase::ReadRoomKeys(room);
    }

private:
    NotedStack _deck;
    NotedStack _board;
    NotedStack _pile0;
    NotedStack _pile1;
};

namespace fake {

class StateImpl : public cardroom::StateImpl<FakeGame> {
public:
    using cardroom::StateImpl<FakeGame>::StateImpl;

protected:
    // Counts the states that run at once.
    struct Running {
        // Lives as a local of the state's coroutine, so the count also drops on an early
        // co_return, on an exception, or when a suspended coroutine is destroyed.
        explicit Running(FakeGame& game) : _game(game) { _game.RunningPeaks.push_back(++_game.Running); }
        ~Running() { --_game.Running; }
        FakeGame& _game;
    };
};

class Start : public StateImpl {
public:
    using StateImpl::StateImpl;
    FrameTask Handle() override {
        Running running(Ctx);
        if (Ctx.StartsWithState < 0) Ctx.StartsWithState = FakeGame::Start;
        // The seed travels in the same change as the state, because MakeState looks for it only
        // among the changed keys.
        Ctx.TrySetProperties({{GameBase::PropState, FakeGame::Shuffle},
                              {GameBase::PropSeed, GRandom::Instance().Next()},
                              {FakeGame::PropMoves, 0}});
        co_await WaitSeconds(Rum::CardTime());
    }
};

class Shuffle : public StateImpl {
public:
    Shuffle(FakeGame& game, std::int32_t seed) : StateImpl(game), _seed(seed) {}
    FrameTask Handle() override {
        Running running(Ctx);
        Ctx.Seeds.push_back(_seed);
        Ctx.TrySetProperties({{GameBase::PropState, FakeGame::Play}});
        co_await WaitSeconds(Rum::CardTime());
        // The exchange clears the switch, so one setting breaks one shuffle. The throw comes after
        // Play was already written as the successor.
        if (std::exchange(Ctx.FailNextShuffle, false)) throw std::runtime_error("a broken shuffle");
    }

private:
    std::int32_t _seed;
};

class Play : public StateImpl {
public:
    using StateImpl::StateImpl;
    FrameTask Handle() override {
        Running running(Ctx);
        co_await WaitUntil([this] { return Ctx.TurnIsLocalOrQueued(); });
        // A queued state means the game has already moved on, so this one ends without writing a
        // move of its own.
        if (Ctx.HasQueuedStates()) co_return;
        Player& current = *Ctx.CurrentPlayer;
        const PropertyTable move{{GameBase::PropState, FakeGame::Moved},
                                 {GameBase::PropCurrent, Rum::Right(current)->Seat}};
        if (current.Me) {
            co_await WaitSeconds(Ctx.HumanDelay);
            // The queue is watched here too, so a paused human cannot hold this state open once
            // another state is waiting; the check that follows then drops the move.
            co_await WaitUntil([this] { return !Ctx.HumanPaused || Ctx.HasQueuedStates(); });
            if (Ctx.HasQueuedStates()) co_return;
            Ctx.SetProperties(move);
        } else {
            co_await WaitSeconds(Rum::BotTime());
            Ctx.TrySetProperties(move);
        }
    }
};

class Moved : public StateImpl {
public:
    Moved(FakeGame& game, std::int32_t current) : StateImpl(game), _current(current) {}
    FrameTask Handle() override {
        Running running(Ctx);
        const auto moves = RoomService::Of(Ctx.Device()).RoomProperties().GetInt(FakeGame::PropMoves);
        // A missing count is taken as 0. With 4 stored, done is 5 and play goes on; with 5 stored,
        // done is 6, which reaches MovesPerGame and leads to End.
        const std::int32_t done = moves.value_or(0) + 1;
        Ctx.TrySetProperties(
            {{GameBase::PropState, done >= FakeGame::MovesPerGame ? FakeGame::End : FakeGame::Play},
             {FakeGame::PropMoves, done}});
        // Set before the wait, so a Play that starts during it already finds the new player. The
        // value is used as an index without a check and must lie within Rum::Players().
        Ctx.CurrentPlayer = Rum::Players()[static_cast<std::size_t>(_current)];
        co_await WaitSeconds(Rum::CardTime());
    }

private:
    std::int32_t _current;
};

class End : public StateImpl {
public:
    using StateImpl::StateImpl;
    FrameTask Handle() override {
        Running running(Ctx);
        ++Ctx.EndsRun;
        std::vector<std::int32_t> shown;
        std::vector<std::int32_t> award;
        for (const Player* player : Rum::Players()) {
            // Copied before the award is added to the successor, so the record holds the points
            // from before this game's award. Seats 0 to 3 would be awarded 1, 2, 3 and 4.
            shown.push_back(player->Points);
            award.push_back(player->Seat + 1);
        }
        Ctx.PointsAtEnd.push_back(shown);
        PropertyTable successor{{GameBase::PropState, FakeGame::Start}, {FakeGame::PropMoves, 0}};
        Ctx.AddPointsToWrite(successor, award);
        Ctx.TrySetProperties(std::move(successor));
        co_await WaitSeconds(1.0);
    }
};

}  // namespace fake

// Shuffle and Moved take their argument from the change itself, so whoever writes those states
// must send the seed or the current seat along; a missing one becomes 0. A value outside the enum
// throws.
inline std::unique_ptr<GameState> FakeGame::MakeState(std::int32_t value, const PropertyTable& changed) {
    switch (value) {
        case Start:
            return std::make_unique<fake::Start>(*this);
        case Shuffle:
            return std::make_unique<fake::Shuffle>(*this, changed.GetInt(PropSeed).value_or(0));
        case Play:
            return std::make_unique<fake::Play>(*this);
        case Moved:
            return std::make_unique<fake::Moved>(*this, changed.GetInt(PropCurrent).value_or(0));
        case End:
            return std::make_unique<fake::End>(*this);
        default:
            throw std::out_of_range("state " + std::to_string(value));
    }
}

}  // namespace cardroom::test
