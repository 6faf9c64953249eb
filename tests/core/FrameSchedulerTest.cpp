/*
 * Checks the scheduler that runs coroutine tasks frame by frame: when a task resumes, in which
 * order, and what becomes of it when it is stopped or throws. A test starts lambdas as tasks of a
 * TaskOwner and moves the device's clock by hand, so the frame in which a line runs is known
 * exactly. Note records such a line as "name@frame". Within a frame, fixed steps come first, then
 * the update, then the end of the frame. Stopping or destroying an owner destroys the frames of
 * its tasks, which Counted makes visible.
 */
#include "Platform/FrameScheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Platform/Frames.h"
#include "Platform/Scene.h"
#include "TestDevice.h"

namespace cardroom {
namespace {

// Proves that a coroutine frame was destroyed: it counts the live instances kept in frames.
struct Counted {
    static inline int alive = 0;
    Counted() { ++alive; }
    // A copy would not raise the count but would lower it when destroyed, so copying is ruled out.
    Counted(const Counted&) = delete;
    ~Counted() { --alive; }
};

class FrameSchedulerTest : public ::testing::Test {
protected:
    // The count is static and would otherwise carry over from one test to the next.
    void SetUp() override { Counted::alive = 0; }
    void Frame() { device.context.Advance(1.0 / 60); }
    std::uint64_t FrameNumber() { return device.context.Scheduler().FrameCount(); }
    void Note(const std::string& what) { events.push_back(what + "@" + std::to_string(FrameNumber())); }
    // A lambda coroutine reads its captures through the lambda object, so the fixture keeps each one alive.
    template <class Body>
    void Start(TaskOwner& taskOwner, Body body) {
        // The lambda is moved to the heap before it is called, so its address stays the same for
        // as long as the coroutine reads captures through it.
        auto kept = std::make_shared<Body>(std::move(body));
        bodies.push_back(kept);
        taskOwner.StartTask((*kept)());
    }

    test::TestDevice device;
    // shared_ptr<void> still destroys each lambda as its real type. Declared before owner, so the
    // owner goes first and stops its tasks while their lambdas exist.
    std::vector<std::shared_ptr<void>> bodies;
    TaskOwner owner;
    std::vector<std::string> events;
};

TEST_F(FrameSchedulerTest, AStartedTaskRunsAtOnceUpToItsFirstWait) {
    Start(owner, [this]() -> FrameTask {
        Note("start");
        co_await NextFrame();
        Note("after");
    });
    EXPECT_EQ(events, std::vector<std::string>{"start@0"});
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"start@0", "after@1"}));
    EXPECT_EQ(owner.RunningTasks(), 0u);
}

TEST_F(FrameSchedulerTest, AnAwaitingTaskResumesInTheFrameTheAwaitedOneEnds) {
    auto child = [this]() -> FrameTask {
        Note("child");
        co_await NextFrame();
        co_await NextFrame();
        Note("child ends");
    };
    Start(owner, [&]() -> FrameTask {
        co_await child();
        Note("parent");
    });
    Frame();
    Frame();
    // The parent goes on in the same frame 2 in which the child ends; awaiting a task costs no
    // extra frame.
    EXPECT_EQ(events, (std::vector<std::string>{"child@0", "child ends@2", "parent@2"}));
}

TEST_F(FrameSchedulerTest, AConditionThatHoldsAtOnceDoesNotYield) {
    bool flag = true;
    Start(owner, [&]() -> FrameTask {
        co_await WaitUntil([&] { return flag; });
        Note("passed");
    });
    EXPECT_EQ(events, std::vector<std::string>{"passed@0"});
}

TEST_F(FrameSchedulerTest, AConditionIsRetestedEveryFrameUntilItHolds) {
    int tests = 0;
    bool flag = false;
    Start(owner, [&]() -> FrameTask {
        co_await WaitUntil([&] {
            ++tests;
            return flag;
        });
        Note("passed");
    });
    Frame();
    Frame();
    flag = true;
    Frame();
    // One frame more than needed, to show that a condition that has held is not tested again.
    Frame();
    EXPECT_EQ(events, std::vector<std::string>{"passed@3"});
    EXPECT_EQ(tests, 4);  // once when it began to wait, then once in each of frames 1 to 3
}

TEST_F(FrameSchedulerTest, PhasesRunFixedStepsThenUpdateThenEndOfFrame) {
    Start(owner, [this]() -> FrameTask {
        co_await EndOfFrame();
        Note("end of frame 0");
        co_await NextFrame();
        Note("update");
        co_await EndOfFrame();
        Note("end of same frame");
        // Awaited at the end of a frame, so it means the end of the next one: the notes fall in
        // frames 2 and 3.
        co_await EndOfFrame();
        Note("end of next frame");
    });
    Start(owner, [this]() -> FrameTask {
        co_await FixedStep();
        Note("fixed");
    });
    // The first wait was begun before any frame had run, so it ends here, in frame 1, although its
    // note says frame 0.
    device.context.RunFrame();     // frame 1 with no time passed: no fixed step
    device.context.Advance(0.02);  // frame 2 holds one fixed step
    Frame();
    // The task waiting for the fixed step was started second but runs before the update, because
    // the phase decides before the start order does.
    EXPECT_EQ(events, (std::vector<std::string>{"end of frame 0@1", "fixed@2", "update@2",
                                                "end of same frame@2", "end of next frame@3"}));
}

TEST_F(FrameSchedulerTest, AFrameRunsEveryFixedStepThatFitsIntoIt) {
    int steps = 0;
    Start(owner, [&]() -> FrameTask {
        while (true) {
            co_await FixedStep();
            ++steps;
        }
    });
    device.context.Advance(0.1);  // five steps of 0.02 s
    EXPECT_EQ(steps, 5);
    // Half a step is kept and not lost: together with the next 0.01 it makes up the sixth step of
    // 0.02.
    device.context.Advance(0.01);
    EXPECT_EQ(steps, 5);
    device.context.Advance(0.01);
    EXPECT_EQ(steps, 6);
}

TEST_F(FrameSchedulerTest, WaitSecondsEndsInTheFirstFrameAtOrAfterItsDeadline) {
    Start(owner, [this]() -> FrameTask {
        co_await WaitSeconds(0.5);
        Note("waited");
        co_await WaitSeconds(0);
        Note("zero");
    });
    // Frames of 0.01 up to 0.49 stay short of the deadline; the next frame reaches 0.5.
    device.context.RunFor(0.49, 0.01);
    EXPECT_TRUE(events.empty());
    device.context.RunFor(0.01, 0.01);
    ASSERT_EQ(events.size(), 1u);
    // Adding up steps of 0.01 in floating point need not give exactly 0.5, hence the tolerance.
    EXPECT_NEAR(device.context.Scheduler().Time(), 0.5, 1e-9);
    device.context.Advance(0.01);
    EXPECT_EQ(events.size(), 2u) << "a zero wait still yields to the next frame";
}

TEST_F(FrameSchedulerTest, StoppingAnOwnerMidWaitNeverResumesAndFreesEveryFrame) {
    bool resumed = false;
    auto inner = [&]() -> FrameTask {
        Counted inInner;
        co_await WaitSeconds(10);
        resumed = true;
    };
    for (int i = 0; i < 3; ++i)
        Start(owner, [&]() -> FrameTask {
            Counted inOuter;
            co_await inner();
            resumed = true;
        });
    // Three outer tasks, each waiting in an inner one, hold one instance per coroutine frame.
    EXPECT_EQ(Counted::alive, 6);
    owner.StopTasks();
    EXPECT_EQ(Counted::alive, 0);
    // Runs well past the ten second wait, so a wait left behind would come due and set resumed.
    device.context.RunFor(20);
    EXPECT_FALSE(resumed);
    EXPECT_EQ(owner.RunningTasks(), 0u);
}

TEST_F(FrameSchedulerTest, ATaskThatStopsItsOwnOwnerRunsNoFurther) {
    TaskOwner other;
    bool otherResumed = false, selfResumed = false;
    Start(owner, [&]() -> FrameTask {
        Counted held;
        co_await NextFrame();
        // The task stops its own owner while it is running. It still gets as far as its next wait,
        // so the call after this one takes effect, but it is not resumed from there.
        owner.StopTasks();
        other.StopTasks();
        co_await NextFrame();
        selfResumed = true;
    });
    Start(other, [&]() -> FrameTask {
        co_await NextFrame();
        otherResumed = true;
    });
    Frame();
    Frame();
    EXPECT_FALSE(selfResumed);
    EXPECT_FALSE(otherResumed) << "stopped before its turn in the same frame";
    EXPECT_EQ(Counted::alive, 0);
}

TEST_F(FrameSchedulerTest, DestroyingTheOwnerStopsItsTasks) {
    auto temporary = std::make_unique<TaskOwner>();
    Start(*temporary, []() -> FrameTask {
        Counted held;
        co_await WaitSeconds(1);
    });
    EXPECT_EQ(Counted::alive, 1);
    temporary.reset();
    EXPECT_EQ(Counted::alive, 0);
    // The scheduler must let go of the task as well, not just the owner.
    EXPECT_EQ(device.context.Scheduler().TaskCount(), 0u);
}

TEST_F(FrameSchedulerTest, DeactivatingASceneObjectStopsItsTasks) {
    SceneObject panel("Panel");
    bool resumed = false;
    Start(panel, [&]() -> FrameTask {
        co_await WaitSeconds(0.1);
        resumed = true;
    });
    // A scene object is a task owner too, and hiding it ends its tasks for good instead of pausing
    // them.
    panel.SetActive(false);
    device.context.RunFor(1);
    EXPECT_FALSE(resumed);
}

TEST_F(FrameSchedulerTest, AnExceptionReachesTheAwaitingTask) {
    std::string caught;
    Start(owner, [&]() -> FrameTask {
        try {
            // This lambda has no captures, so nothing in the coroutine depends on the temporary
            // lambda object.
            co_await []() -> FrameTask {
                co_await NextFrame();
                throw std::out_of_range("state 9");
            }();
        } catch (const std::out_of_range& e) {
            caught = e.what();
        }
    });
    Frame();
    // The exception is thrown in frame 1, after the child has yielded, and still arrives at the
    // co_await in the parent.
    EXPECT_EQ(caught, "state 9");
}

TEST_F(FrameSchedulerTest, AnUncaughtExceptionIsLoggedAndEndsOnlyThatTask) {
    LogCapture log;
    bool otherRan = false;
    Start(owner, []() -> FrameTask {
        co_await NextFrame();
        throw std::runtime_error("boom");
    });
    Start(owner, [&]() -> FrameTask {
        co_await NextFrame();
        co_await NextFrame();
        // Reached in frame 2, one frame after the other task of the same owner has failed.
        otherRan = true;
    });
    Frame();
    Frame();
    EXPECT_TRUE(log.Contains("Frame task failed: boom"));
    EXPECT_TRUE(otherRan);
}

TEST_F(FrameSchedulerTest, TasksStartedDuringAFrameWaitForTheirOwnNextFrame) {
    Start(owner, [this]() -> FrameTask {
        co_await NextFrame();
        // Adds to bodies while the outer lambda is running. The vector may move its pointers, but
        // the lambdas themselves stay in place on the heap.
        Start(owner, [this]() -> FrameTask {
            Note("inner start");
            co_await NextFrame();
            Note("inner next");
        });
        Note("outer");
    });
    Frame();
    Frame();
    // The inner task runs up to its wait inside the call to Start, so its note comes before
    // "outer"; its next frame is then 2, not the rest of frame 1.
    EXPECT_EQ(events, (std::vector<std::string>{"inner start@1", "outer@1", "inner next@2"}));
}

TEST_F(FrameSchedulerTest, ResumesTasksInStartOrderWithinAPhase) {
    // i is captured by value, because the loop variable has gone by the time the tasks resume.
    for (int i = 0; i < 4; ++i)
        Start(owner, [this, i]() -> FrameTask {
            co_await WaitSeconds(0.05);
            Note(std::to_string(i));
        });
    // A single frame of 0.1 passes all four deadlines at once, so the start order alone decides
    // who comes first.
    device.context.RunFor(0.1, 0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"0@1", "1@1", "2@1", "3@1"}));
}

}  // namespace
}  // namespace cardroom
