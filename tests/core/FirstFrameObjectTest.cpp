/*
 * Checks that a FirstFrameObject runs Start once, in the first frame in which it and its parents
 * are active, and neither on construction nor again after being hidden and shown.
 */
#include "Platform/FirstFrameObject.h"

#include <gtest/gtest.h>

#include <string>

#include "TestDevice.h"

namespace cardroom {
namespace {

struct CountingStart : FirstFrameObject {
    explicit CountingStart(std::string name) : FirstFrameObject(std::move(name)) {}
    void Start() override { ++starts; }
    // A count instead of a flag, so that a second Start would show.
    int starts = 0;
};

TEST(FirstFrameObject, StartsOnceOnTheFirstFrameAfterItIsMade) {
    test::TestDevice device;
    CountingStart object("Object");
    EXPECT_EQ(object.starts, 0);
    device.context.RunFrame();
    EXPECT_EQ(object.starts, 1);
    // Hiding and showing the object must not count as a new first frame.
    object.SetActive(false);
    object.SetActive(true);
    device.context.RunFor(1);
    EXPECT_EQ(object.starts, 1);
}

TEST(FirstFrameObject, WaitsUntilItIsReallyOnScreenWhetherItOrItsParentWasHidden) {
    test::TestDevice device;
    SceneObject screen("Screen");
    screen.SetActive(false);
    CountingStart underHidden("UnderHidden");
    underHidden.SetParent(&screen);
    // Has no parent and is hidden by its own flag, while the other object is active itself but
    // lies under a hidden screen.
    CountingStart hiddenItself("HiddenItself");
    hiddenItself.SetActive(false);
    device.context.RunFor(1);
    EXPECT_EQ(underHidden.starts + hiddenItself.starts, 0);
    screen.SetActive(true);
    hiddenItself.SetActive(true);
    device.context.RunFrame();
    EXPECT_EQ(underHidden.starts, 1);
    EXPECT_EQ(hiddenItself.starts, 1);
}

}  // namespace
}  // namespace cardroom
