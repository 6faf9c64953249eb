// What the scripted humans do at the table: one device's human among computer players, played by a game's
// driver, with a count of what happened on his turns.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Cards/Droppable.h"
#include "GameTable.h"
#include "Games/Sevens/Game.h"
#include "Games/Tablanet/Game.h"
#include "Games/Tablanet/States/Play.h"
#include "PlaySession.h"
#include "Utils/SubtractiveRandom.h"

namespace cardroom::test {
namespace {

// The human of device 0 at a two-seat table whose other seat is a computer player's, played by the game's
// driver of one kind. After every frame `watch` gets the device's time and the room changes of that frame.
template <class TGame>
class HumanAtTable {
public:
    using Watch = std::function<void(double now, const std::vector<PropertyTable>& changes)>;

    HumanAtTable(GameName name, sim::DriverKind kind) : _table(name) {
        const sim::PlayGame* play = sim::FindPlayGame(name);
        EXPECT_NE(play, nullptr);
        _table.AddScreen(_table.Add("human"));
        _table.Open(2, _table.RoomProps(play->InitialProperties(), 2, {1}));
        _driver = _table.devices[0].With([&] { return play->MakeDriver(kind, Game(), _random); });
    }
    ~HumanAtTable() {
        _table.devices[0].With([&] { _driver.reset(); });
        EXPECT_EQ(Game().Disagreements(), 0);
    }
    HumanAtTable(const HumanAtTable&) = delete;
    HumanAtTable& operator=(const HumanAtTable&) = delete;

    TGame& Game() { return _table.GameOf(0); }
    template <class F>
    auto With(F&& f) {
        return _table.devices[0].With(std::forward<F>(f));
    }

    void PlayFor(double seconds, const Watch& watch) {
        const auto& recorded = _table.RecorderOf(0).Changes;
        std::size_t seen = 0;
        const int frames = static_cast<int>(seconds / TableDevices::Frame);
        for (int i = 0; i < frames; ++i) {
            _table.Step();
            _table.devices[0].With([&] { _driver->Act(); });
            const std::vector<PropertyTable> changes(recorded.begin() + static_cast<std::ptrdiff_t>(seen),
                                                     recorded.end());
            seen = recorded.size();
            watch(_table.devices[0].Now(), changes);
        }
    }

private:
    GameTable<TGame> _table;
    SubtractiveRandom _random{3};
    std::unique_ptr<sim::HumanDriver> _driver;
};

// What a run of one driver showed on the human's turns: how many began, how many moves ended one, how many
// of those the timer made (a whole turn time after the turn began), and what the game counts besides.
struct Seen {
    int turns = 0, moves = 0, timeouts = 0;
    int captures = 0, refusals = 0;                // Tablanet
    int plays = 0, continues = 0, surrenders = 0;  // Sevens
};

// How Tablanet shows the human's turn, and what the driver must do there.
struct TablanetWatch {
    using Game = Tablanet::Game;
    static constexpr GameName Name = GameName::Tbl;
    static constexpr double BotSeconds = 600;
    static constexpr int BotTurns = 20, MonkeyTurns = 30;

    explicit TablanetWatch(HumanAtTable<Game>& human) : notice(human.Game().MoveNotice) {}
    static bool OnTurn(Game& game) { return game.HumanTurn() != nullptr; }
    static void TurnBegan(Game&) {}
    // The notice by the hand tells of a capture the rule refused.
    void Frame(Seen& seen) {
        if (notice.ActiveSelf() && !noticeShown) ++seen.refusals;
        noticeShown = notice.ActiveSelf();
    }
    static bool EndsTurn(std::optional<std::int32_t> state, Seen& seen) {
        if (state == static_cast<int>(Tablanet::State::Taken)) ++seen.captures;
        return state == static_cast<int>(Tablanet::State::Taken) ||
               state == static_cast<int>(Tablanet::State::Given);
    }

    // The bot captures without a refusal.
    static void ExpectBot(const Seen& seen) {
        EXPECT_GT(seen.captures, 5);
        EXPECT_EQ(seen.refusals, 0);
    }
    // The monkey tries illegal captures, and captures sometimes.
    static void ExpectMonkey(const Seen& seen) {
        EXPECT_GT(seen.refusals, 0);
        EXPECT_GT(seen.captures, 0);
    }
    static void ExpectIdle(const Seen& seen) { EXPECT_EQ(seen.refusals, 0); }

    const Notice& notice;
    bool noticeShown = false;
};

// How Sevens shows the human's turn (the board takes a drop), and what the driver must do there.
struct SevensWatch {
    using Game = Sevens::Game;
    static constexpr GameName Name = GameName::Sdm;
    static constexpr double BotSeconds = 900;
    static constexpr int BotTurns = 40, MonkeyTurns = 60;

    explicit SevensWatch(HumanAtTable<Game>&) {}
    static bool OnTurn(Game& game) { return game.Board->GetBehaviour<Droppable>() != nullptr; }
    // A leader decides whether to continue the round or give it up.
    void TurnBegan(Game& game) { deciding = game.AltActionButton.ActiveSelf(); }
    static void Frame(Seen&) {}
    bool EndsTurn(std::optional<std::int32_t> state, Seen& seen) const {
        const bool played = state == static_cast<int>(Sevens::State::Played);
        const bool surrendered = state == static_cast<int>(Sevens::State::Surrended);
        if (played) ++seen.plays;
        if (played && deciding) ++seen.continues;
        if (surrendered) ++seen.surrenders;
        return played || surrendered;
    }

    // The bot continues and gives up rounds.
    static void ExpectBot(const Seen& seen) {
        EXPECT_GT(seen.continues, 0);
        EXPECT_GT(seen.surrenders, 0);
    }
    // The monkey continues and gives up rounds too, and of its plays some come in time.
    static void ExpectMonkey(const Seen& seen) {
        EXPECT_GT(seen.continues, 0);
        EXPECT_GT(seen.surrenders, 0);
        EXPECT_LT(seen.timeouts, seen.plays);
    }
    // The timer gives a leader's round up, and never continues it.
    static void ExpectIdle(const Seen& seen) {
        EXPECT_GT(seen.plays, 10);
        EXPECT_GT(seen.surrenders, 0);
        EXPECT_EQ(seen.continues, 0);
    }

    bool deciding = false;
};

template <class TWatch>
Seen PlayFor(sim::DriverKind kind, double seconds) {
    HumanAtTable<typename TWatch::Game> human(TWatch::Name, kind);
    auto& game = human.Game();
    TWatch watch(human);
    Seen seen;
    double turnStart = -1;
    human.PlayFor(seconds, [&](double now, const std::vector<PropertyTable>& changes) {
        if (TWatch::OnTurn(game) && turnStart < 0) {
            turnStart = now;
            ++seen.turns;
            watch.TurnBegan(game);
        }
        watch.Frame(seen);
        for (const PropertyTable& change : changes) {
            if (turnStart < 0 || !watch.EndsTurn(change.GetInt("state"), seen)) continue;
            ++seen.moves;
            if (now - turnStart >= game.TurnTime) ++seen.timeouts;
            turnStart = -1;
        }
    });
    return seen;
}

template <class TWatch>
class HumanDriver : public ::testing::Test {};

class WatchNames {
public:
    template <class TWatch>
    static std::string GetName(int) {
        return TWatch::Name == GameName::Tbl ? "Tablanet" : "Sevens";
    }
};

using Watches = ::testing::Types<TablanetWatch, SevensWatch>;
TYPED_TEST_SUITE(HumanDriver, Watches, WatchNames);

TYPED_TEST(HumanDriver, TheBotDriverMakesTheComputersMovesWithoutLettingTheTimeRunOut) {
    const Seen seen = PlayFor<TypeParam>(sim::DriverKind::Bot, TypeParam::BotSeconds);
    EXPECT_GT(seen.turns, TypeParam::BotTurns);
    EXPECT_EQ(seen.timeouts, 0);
    TypeParam::ExpectBot(seen);
}

TYPED_TEST(HumanDriver, TheMonkeyLetsSomeTurnsTimeOutButNotAll) {
    const Seen seen = PlayFor<TypeParam>(sim::DriverKind::Monkey, 1800);
    EXPECT_GT(seen.turns, TypeParam::MonkeyTurns);
    EXPECT_GT(seen.timeouts, 0);
    EXPECT_LT(seen.timeouts, seen.moves);
    TypeParam::ExpectMonkey(seen);
}

TYPED_TEST(HumanDriver, TheIdleDriverLetsEveryTurnTimeOut) {
    const Seen seen = PlayFor<TypeParam>(sim::DriverKind::Idle, 600);
    EXPECT_GT(seen.moves, 10);
    EXPECT_EQ(seen.timeouts, seen.moves);
    TypeParam::ExpectIdle(seen);
}

}  // namespace
}  // namespace cardroom::test
