/*
 * Takes one button through highlighted, disabled and enabled again, checking which graphic the
 * state colours act on. While disabled that target is the label, so the picture stays as it was.
 */
#include "UI/MaterialButton.h"

#include <gtest/gtest.h>

#include "TestDevice.h"

namespace cardroom {
namespace {

TEST(MaterialButton, DisabledOnlyTheLabelGreysAndThePictureKeepsItsTint) {
    test::TestDevice device;
    MaterialButton create("CreateButton");
    create.TextDisabledColor = {0.5f, 0.5f, 0.5f, 1};
    create.TextNormalColor = {0, 0, 0, 1};
    create.Refresh();
    create.SetPointerState(SelectionState::Highlighted);
    EXPECT_EQ(create.ButtonImage.Color(), create.Colors.HighlightedColor);
    EXPECT_EQ(create.TransitionTarget(), &create.ButtonImage);

    create.SetInteractable(false);
    EXPECT_EQ(create.CurrentState(), SelectionState::Disabled);
    EXPECT_EQ(create.ButtonText.Color(), create.TextDisabledColor);
    EXPECT_EQ(create.TransitionTarget(), &create.ButtonText);
    EXPECT_EQ(create.ButtonImage.Color(), create.Colors.HighlightedColor);
    // The pointer moving over a disabled button changes nothing.
    create.SetPointerState(SelectionState::Pressed);
    // The pressed state is not shown yet, but it is kept: the picture takes the pressed colour
    // below as soon as the button is enabled, without another pointer event.
    EXPECT_EQ(create.ButtonImage.Color(), create.Colors.HighlightedColor);

    create.SetInteractable(true);
    EXPECT_EQ(create.ButtonText.Color(), create.TextNormalColor);
    EXPECT_EQ(create.TransitionTarget(), &create.ButtonImage);
    EXPECT_EQ(create.ButtonImage.Color(), create.Colors.PressedColor);
}

}  // namespace
}  // namespace cardroom
