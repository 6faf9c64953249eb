#include "UI/Spinner.h"

#include <gtest/gtest.h>

#include "TestDevice.h"

namespace cardroom {
namespace {

TEST(Spinner, FillsOnceAroundInItsTimeThenStartsAgainFromEmpty) {
    test::TestDevice device;
    Spinner spinner("Spinner", 2.0);
    EXPECT_EQ(spinner.FillAmount(), 0);
    device.context.RunFor(0.5, 0.25);
    EXPECT_DOUBLE_EQ(spinner.FillAmount(), 0.25);
    device.context.RunFor(1.0, 0.25);
    EXPECT_DOUBLE_EQ(spinner.FillAmount(), 0.75);
    // The turn completes: full becomes empty in the same frame.
    device.context.RunFor(0.5, 0.25);
    EXPECT_EQ(spinner.FillAmount(), 0);
    device.context.RunFor(0.25, 0.25);
    EXPECT_DOUBLE_EQ(spinner.FillAmount(), 0.125);
    // Hidden it stops; shown again it starts from empty.
    spinner.SetActive(false);
    device.context.RunFor(1.0, 0.25);
    EXPECT_DOUBLE_EQ(spinner.FillAmount(), 0.125);
    spinner.SetActive(true);
    EXPECT_EQ(spinner.FillAmount(), 0);
}

}  // namespace
}  // namespace cardroom
