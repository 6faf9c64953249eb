/*
 * Runs the turn timer on simulated time and checks its text, its image and its callback. Set shows
 * the timer and starts the countdown, and the frames run by the context move it on. It ends by
 * running out, by Reset, or when it or its table goes inactive; of these, running out is the one
 * that runs the callback. TimerTable records the texts and the calls for the tests.
 */
#include "UI/Timer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestDevice.h"

namespace cardroom {
namespace {

// The table the timer sits on, and every text it showed.
struct TimerTable : test::TestDevice {
    TimerTable() {
        timer.SetParent(&table);
        _listener = timer.TimerText.Changed.Connect([this] {
            // Equal texts in a row are kept once, so a second gives one entry however many frames
            // it lasts.
            if (texts.empty() || texts.back() != timer.TimerText.Value())
                texts.push_back(timer.TimerText.Value());
        });
    }
    // Members are destroyed in reverse order, texts before timer. Without the disconnect, a text
    // change during the timer's destruction would write to a dead vector.
    ~TimerTable() { timer.TimerText.Changed.Disconnect(_listener); }
    void Set(std::int32_t turnTime) {
        timer.Set(turnTime, [this] {
            ++calls;
            calledAt = context.Scheduler().Time();
        });
    }
    SceneObject table{"Table"};
    Timer timer;
    std::vector<std::string> texts{""};
    int calls = 0;
    double calledAt = -1;
    Signal<>::Connection _listener;
};

TEST(Timer, CountsTwentySecondsDownFromNineteenToZeroAndCallsBackOnceJustAfterThem) {
    for (double frame : {1.0 / 60, 0.05, 0.25}) {
        TimerTable t;
        EXPECT_FALSE(t.timer.Shown());
        t.Set(20);
        EXPECT_TRUE(t.timer.Shown());
        EXPECT_EQ(t.timer.TimerText.Value(), "19");
        // A first step of 0.02 s is already counted when Set returns: 1 - 0.02 / 20 = 0.999 of the
        // image is left, which fits a text of 19 and not 20.
        EXPECT_NEAR(t.timer.TimerImage.FillAmount(), 1 - 0.02 / 20, 1e-12);
        t.context.RunFor(10, frame);
        EXPECT_EQ(t.timer.TimerText.Value(), "9") << frame;
        EXPECT_NEAR(t.timer.TimerImage.FillAmount(), 0.5 - 0.02 / 20, 0.001) << frame;
        t.context.RunFor(9.9, frame);
        EXPECT_EQ(t.calls, 0) << frame;
        t.context.RunFor(0.5, frame);
        EXPECT_EQ(t.calls, 1) << frame;
        EXPECT_GT(t.calledAt, 20.0) << frame;
        // The call may be late by one step and one frame: with frames of 0.25 s, it must come by
        // 20.27 s.
        EXPECT_LE(t.calledAt, 20.0 + 0.02 + frame) << frame;
        t.context.RunFor(30, frame);
        EXPECT_EQ(t.calls, 1) << frame;

        std::vector<std::string> expected{""};
        for (int s = 19; s >= 0; --s) expected.push_back(std::to_string(s));
        expected.push_back("");
        EXPECT_EQ(t.texts, expected) << frame;
        EXPECT_FALSE(t.timer.Shown());
        EXPECT_FALSE(t.timer.Running());
        EXPECT_EQ(t.timer.TimerImage.FillAmount(), 1);
    }
}

TEST(Timer, AMoveBeforeTheTimeIsUpResetsItAndTheCallbackNeverRuns) {
    TimerTable t;
    t.Set(20);
    t.context.RunFor(5);
    EXPECT_EQ(t.timer.TimerText.Value(), "14");
    t.timer.Reset();
    EXPECT_FALSE(t.timer.Shown());
    EXPECT_EQ(t.timer.TimerText.Value(), "");
    EXPECT_EQ(t.timer.TimerImage.FillAmount(), 1);
    t.context.RunFor(30);
    EXPECT_EQ(t.calls, 0);
    EXPECT_EQ(t.timer.TimerText.Value(), "");
}

TEST(Timer, LeavingTheTableStopsTheCountdownWithoutTheCallback) {
    // False hides the table above the timer, true the timer itself.
    for (bool ownFlag : {false, true}) {
        TimerTable t;
        t.Set(10);
        t.context.RunFor(3);
        (ownFlag ? static_cast<SceneObject&>(t.timer) : t.table).SetActive(false);
        EXPECT_FALSE(t.timer.Running()) << ownFlag;
        EXPECT_EQ(t.timer.TimerText.Value(), "") << ownFlag;
        t.context.RunFor(20);
        EXPECT_EQ(t.calls, 0) << ownFlag;
    }
}

TEST(Timer, ACallbackThatStartsTheNextTurnKeepsItsCountdown) {
    TimerTable t;
    int next = 0;
    t.timer.Set(1, [&] {
        t.timer.Reset();  // the Play state's clean-up
        t.timer.Set(5, [&next] { ++next; });
    });
    // The first turn ends just after 1 s, so at 1.5 s the second has used about 0.5 s of its 5 and
    // shows 4. Clean-up done after the callback would wipe this new countdown.
    t.context.RunFor(1.5);
    EXPECT_TRUE(t.timer.Running());
    EXPECT_TRUE(t.timer.Shown());
    EXPECT_EQ(t.timer.TimerText.Value(), "4");
    t.context.RunFor(5);
    EXPECT_EQ(next, 1);
    EXPECT_FALSE(t.timer.Running());
}

TEST(Timer, ATimerWithoutCallbackOrTimeStillEndsHidden) {
    TimerTable t;
    // The null callback must be passed over when the time runs out.
    t.timer.Set(0, nullptr);
    EXPECT_EQ(t.timer.TimerText.Value(), "0");
    EXPECT_EQ(t.timer.TimerImage.FillAmount(), 0);
    t.context.RunFor(0.1);
    EXPECT_FALSE(t.timer.Running());
    EXPECT_FALSE(t.timer.Shown());
}

}  // namespace
}  // namespace cardroom
