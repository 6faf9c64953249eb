// Frames must not allocate: a table with thousands of waiting tasks ticks 60 times a second.
#include <gtest/gtest.h>

#include "../TestDevice.h"
#include "CountingNew.h"
#include "Platform/FrameScheduler.h"
#include "Platform/Frames.h"

namespace cardroom {
namespace {

FrameTask Forever(int kind, const int* flag) {
    while (true) {
        switch (kind % 5) {
            case 0:
                co_await NextFrame();
                break;
            case 1:
                co_await WaitSeconds(0.05);
                break;
            case 2:
                co_await WaitUntil([flag] { return *flag % 2 == 0; });
                co_await NextFrame();
                break;
            case 3:
                co_await EndOfFrame();
                break;
            default:
                co_await FixedStep();
                break;
        }
    }
}

TEST(SchedulerAllocation, ThousandsOfWaitingTasksTickWithoutAllocating) {
    test::TestDevice device;
    TaskOwner owner;
    int flag = 0;
    for (int i = 0; i < 5000; ++i) owner.StartTask(Forever(i, &flag));
    device.context.RunFor(0.5);  // settle: every kind of wait has come round

    const long before = test::Allocations();
    for (int frame = 0; frame < 120; ++frame) {
        ++flag;
        device.context.Advance(1.0 / 60);
    }
    EXPECT_EQ(test::Allocations() - before, 0);
    EXPECT_EQ(owner.RunningTasks(), 5000u);
}

}  // namespace
}  // namespace cardroom
