/*
 * Checks which sound a loop starts and when, and on which platforms the canvas scaling is changed.
 * The fake sources write their ids to one shared log, and the test device supplies both the random
 * start and the time that RunFor moves on. The device therefore has to exist before the loop is
 * built.
 */
#include "Utils/LoopSounds.h"

#include <gtest/gtest.h>

#include <vector>

#include "Platform/Audio.h"
#include "Platform/ScreenService.h"
#include "TestDevice.h"
#include "Utils/ScaleCanvas.h"
#include "Utils/SubtractiveRandom.h"

namespace cardroom {
namespace {

// The log is held by reference, so it must outlive the sources; sharing it gives one order across
// them.
struct FakeSource : AudioSource {
    FakeSource(int sourceId, double seconds, std::vector<int>& log)
        : id(sourceId), length(seconds), played(log) {}
    void Play() override { played.push_back(id); }
    double ClipLength() const override { return length; }
    int id;
    double length;
    std::vector<int>& played;
};

// A device seed whose first GRandom.Next(3) is 2, so that the loop starts at the third source.
std::int32_t SeedStartingAtThird() {
    // Next(3) gives 0 to 2, so 2 is the index of the third source.
    for (std::int32_t seed = 0;; ++seed)
        if (SubtractiveRandom(seed).Next(3) == 2) return seed;
}

TEST(LoopSounds, StartingAtTheThirdOfThreeSourcesPlaysTheFirstNext) {
    test::TestDevice device("d", SeedStartingAtThird());
    std::vector<int> played;
    FakeSource a(0, 1.0, played), b(1, 2.0, played), c(2, 0.5, played);
    LoopSounds loop("Music", {&a, &b, &c});
    EXPECT_EQ(played, std::vector<int>{2});
    // Steps of 0.125 add up without rounding, so four of them end the 0.5 second clip exactly.
    device.context.RunFor(0.5, 0.125);
    EXPECT_EQ(played, (std::vector<int>{2, 0}));
    device.context.RunFor(1.0, 0.125);
    EXPECT_EQ(played, (std::vector<int>{2, 0, 1}));
    device.context.RunFor(2.0, 0.125);
    EXPECT_EQ(played, (std::vector<int>{2, 0, 1, 2}));
}

TEST(LoopSounds, PlaysNothingWhileInactive) {
    test::TestDevice device;
    std::vector<int> played;
    FakeSource a(0, 1.0, played);
    LoopSounds loop("Music", {&a});
    loop.SetActive(false);
    device.context.RunFor(5.0);
    // The one entry comes from the constructor; five seconds would have had room for more
    // one-second clips.
    EXPECT_EQ(played.size(), 1u);
    loop.SetActive(true);
    EXPECT_EQ(played.size(), 2u);
}

struct CountingScalers : CanvasScalers {
    void SetConstantPixelSize() override { ++calls; }
    int calls = 0;
};

TEST(ScaleCanvas, ChangesTheCanvasesOnlyOnTheWindowsDesktop) {
    for (auto [platform, expected] :
         {std::pair{DevicePlatform::WindowsDesktop, 1}, std::pair{DevicePlatform::Android, 0},
          std::pair{DevicePlatform::LinuxDesktop, 0}}) {
        CountingScalers scalers;
        ScaleCanvas scale(platform, scalers);
        EXPECT_EQ(scalers.calls, expected);
    }
}

}  // namespace
}  // namespace cardroom
