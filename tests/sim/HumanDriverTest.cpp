// What the scripted humans do at the table: one device's human among computer players, played by a game's
// driver, with a count of what happened on his turns.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "Cards/Droppable.h"
#include "GameTable.h"
#include "Games/Sevens/Game.h"
#include "Games/Tablanet/Game.h"
#include "Games/Tablanet/States/Play.h"
#include "PlaySession.h"
#include "UI/AlertDialog.h"
#include "UI/SharedDialogs.h"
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

struct TablanetSeen {
    int turns = 0, moves = 0, alerts = 0, captures = 0, timeouts = 0;
};

TablanetSeen PlayTablanet(sim::DriverKind kind, double seconds) {
    using Tablanet::State;
    HumanAtTable<Tablanet::Game> human(GameName::Tbl, kind);
    Tablanet::Game& game = human.Game();
    AlertDialog* alert = human.With([] { return SharedDialogs::AlertDialog(); });
    TablanetSeen seen;
    double turnStart = -1;
    bool alertShown = false;
    human.PlayFor(seconds, [&](double now, const std::vector<PropertyTable>& changes) {
        if (game.HumanTurn() && turnStart < 0) {
            turnStart = now;
            ++seen.turns;
        }
        if (alert->IsShown() && !alertShown) ++seen.alerts;
        alertShown = alert->IsShown();
        for (const PropertyTable& change : changes) {
            const auto state = change.GetInt("state");
            if (turnStart < 0 ||
                (state != static_cast<int>(State::Given) && state != static_cast<int>(State::Taken)))
                continue;
            ++seen.moves;
            if (state == static_cast<int>(State::Taken)) ++seen.captures;
            if (now - turnStart >= game.TurnTime) ++seen.timeouts;
            turnStart = -1;
        }
    });
    return seen;
}

TEST(TablanetDriver, TheBotDriverCapturesWithoutARefusalAndNeverLetsTheTimeRunOut) {
    const TablanetSeen seen = PlayTablanet(sim::DriverKind::Bot, 600);
    EXPECT_GT(seen.turns, 20);
    EXPECT_GT(seen.captures, 5);
    EXPECT_EQ(seen.alerts, 0);
    EXPECT_EQ(seen.timeouts, 0);
}

TEST(TablanetDriver, TheMonkeyTriesIllegalCapturesCapturesSometimesAndLetsSomeTurnsTimeOut) {
    const TablanetSeen seen = PlayTablanet(sim::DriverKind::Monkey, 1800);
    EXPECT_GT(seen.turns, 30);
    EXPECT_GT(seen.alerts, 0);
    EXPECT_GT(seen.captures, 0);
    EXPECT_GT(seen.timeouts, 0);
    EXPECT_LT(seen.timeouts, seen.moves);
}

TEST(TablanetDriver, TheIdleDriverLetsEveryTurnTimeOut) {
    const TablanetSeen seen = PlayTablanet(sim::DriverKind::Idle, 600);
    EXPECT_GT(seen.moves, 10);
    EXPECT_EQ(seen.timeouts, seen.moves);
    EXPECT_EQ(seen.alerts, 0);
}

struct SevensSeen {
    int turns = 0, plays = 0, continues = 0, surrenders = 0, timeouts = 0;
};

SevensSeen PlaySevens(sim::DriverKind kind, double seconds) {
    using Sevens::State;
    HumanAtTable<Sevens::Game> human(GameName::Sdm, kind);
    Sevens::Game& game = human.Game();
    SevensSeen seen;
    double turnStart = -1;
    bool deciding = false;
    human.PlayFor(seconds, [&](double now, const std::vector<PropertyTable>& changes) {
        if (game.Board->GetBehaviour<Droppable>() && turnStart < 0) {
            turnStart = now;
            deciding = game.AltActionButton.ActiveSelf();
            ++seen.turns;
        }
        for (const PropertyTable& change : changes) {
            const auto state = change.GetInt("state");
            const bool played = state == static_cast<int>(State::Played);
            const bool surrendered = state == static_cast<int>(State::Surrended);
            if (turnStart < 0 || (!played && !surrendered)) continue;
            ++(played ? seen.plays : seen.surrenders);
            if (played && deciding) ++seen.continues;
            if (now - turnStart >= game.TurnTime) ++seen.timeouts;
            turnStart = -1;
        }
    });
    return seen;
}

TEST(SevensDriver, TheBotDriverPlaysContinuesAndSurrendersWithoutLettingTheTimeRunOut) {
    const SevensSeen seen = PlaySevens(sim::DriverKind::Bot, 900);
    EXPECT_GT(seen.turns, 40);
    EXPECT_GT(seen.continues, 0);
    EXPECT_GT(seen.surrenders, 0);
    EXPECT_EQ(seen.timeouts, 0);
}

TEST(SevensDriver, TheMonkeyPlaysContinuesSurrendersAndLetsSomeTurnsTimeOut) {
    const SevensSeen seen = PlaySevens(sim::DriverKind::Monkey, 1800);
    EXPECT_GT(seen.turns, 60);
    EXPECT_GT(seen.continues, 0);
    EXPECT_GT(seen.surrenders, 0);
    EXPECT_GT(seen.timeouts, 0);
    EXPECT_LT(seen.timeouts, seen.plays);
}

TEST(SevensDriver, TheIdleDriverLetsEveryTurnTimeOut) {
    const SevensSeen seen = PlaySevens(sim::DriverKind::Idle, 600);
    EXPECT_GT(seen.plays, 10);
    EXPECT_GT(seen.surrenders, 0);
    EXPECT_EQ(seen.timeouts, seen.plays + seen.surrenders);
    EXPECT_EQ(seen.continues, 0);
}

}  // namespace
}  // namespace cardroom::test
