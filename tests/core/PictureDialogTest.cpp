/*
 * Checks the picture dialog through the avatar picker: its toggles, how a choice is made and
 * announced, and what showing or leaving it does. The fixture puts the dialog on a screen and
 * records the name of each announced picture. The current selection is reached through the
 * dialog's class rather than the instance, so the tests can also change it from outside, as a
 * restored profile would.
 */
#include "UI/PictureDialog.h"

#include <gtest/gtest.h>

#include "Platform/Input.h"
#include "TestDevice.h"
#include "UI/AvatarDialog.h"

namespace cardroom {
namespace {

// The avatar picker on a screen, with everything it announced.
struct AvatarPicker : test::TestDevice {
    AvatarPicker() {
        dialog.SetParent(&screen);
        AvatarDialog::OnSelected().Connect([this](const Picture& p) { chosen.push_back(p.Name); });
    }
    SceneObject screen{"Lobby"};
    AvatarDialog dialog;
    std::vector<std::string> chosen;
};

TEST(PictureDialog, HasOneToggleOfTheGroupPerCataloguePictureInCatalogueOrder) {
    AvatarPicker picker;
    const auto& toggles = picker.dialog.Toggles();
    ASSERT_EQ(toggles.size(), Sprites::Avatars().size());
    for (std::size_t i = 0; i < toggles.size(); ++i) {
        EXPECT_EQ(toggles[i]->Picture, Sprites::Avatars()[i]);
        EXPECT_EQ(toggles[i]->Graphic.Sprite(), Sprites::Avatars()[i].Name);
        EXPECT_EQ(toggles[i]->Parent(), &picker.dialog.TogglesParent);
        // Indices that start at 0 mean that nothing, not even the hidden template, stands before
        // the toggles in their parent.
        EXPECT_EQ(toggles[i]->SiblingIndex(), static_cast<int>(i));
        // The template is inactive, so each toggle made from it has to be switched on.
        EXPECT_TRUE(toggles[i]->ActiveSelf());
    }
    EXPECT_EQ(picker.dialog.ToggleGroup.Toggles().size(), toggles.size());
    EXPECT_FALSE(picker.dialog.ToggleTemplate.ActiveSelf());
    EXPECT_FALSE(picker.dialog.ActiveSelf()) << "made hidden";
}

TEST(PictureDialog, AChoiceClosesThePickerAndIsAnnouncedOnceAndTappingItAgainChangesNothing) {
    AvatarPicker picker;
    picker.dialog.Show();
    picker.dialog.FindToggle("cyborg-1645970")->Click();
    EXPECT_FALSE(picker.dialog.ActiveSelf());
    EXPECT_EQ(AvatarDialog::Selected()->Name, "cyborg-1645970");
    EXPECT_EQ(picker.chosen, std::vector<std::string>{"cyborg-1645970"});

    picker.dialog.Show();
    PictureToggle& on = *picker.dialog.FindToggle("cyborg-1645970");
    EXPECT_TRUE(on.IsOn()) << "the chosen picture stays on while it is the selected one";
    // A click on the toggle that is already on is no new choice: nothing is announced, and the
    // dialog stays open because only a change of picture closes it.
    on.Click();
    EXPECT_TRUE(on.IsOn()) << "the group never lets its last toggle go off";
    EXPECT_TRUE(picker.dialog.ActiveSelf());
    EXPECT_EQ(picker.chosen.size(), 1u);

    picker.dialog.FindToggle("bow-1625964")->Click();
    EXPECT_FALSE(on.IsOn());
    EXPECT_EQ(picker.chosen, (std::vector<std::string>{"cyborg-1645970", "bow-1625964"}));
}

TEST(PictureDialog, ShowingThePickerKeepsOnOnlyTheSelectedPictureAndSwitchesNoneOn) {
    AvatarPicker picker;
    // The selection is set directly, without a click. Show does not turn on the matching toggle;
    // it only turns off toggles that no longer match. All toggles can therefore be off here,
    // although clicking alone can never bring the group to that.
    AvatarDialog::Selected() = *Sprites::GetAvatar("cook-1645968");
    picker.dialog.Show();
    for (const auto& toggle : picker.dialog.Toggles()) EXPECT_FALSE(toggle->IsOn()) << toggle->Name();

    picker.dialog.FindToggle("wink-1676726")->Click();
    // The profile changed elsewhere (a restored profile): the old choice is no longer shown as chosen.
    AvatarDialog::Selected() = *Sprites::GetAvatar("cook-1645968");
    picker.dialog.Show();
    for (const auto& toggle : picker.dialog.Toggles()) EXPECT_FALSE(toggle->IsOn()) << toggle->Name();
}

TEST(PictureDialog, TheBackKeyClosesThePickerWithoutAChoice) {
    AvatarPicker picker;
    picker.context.Advance(0.02);
    picker.dialog.Show();
    Input::Press(Key::Escape);
    // The key press is dealt with in the frame that runs here, not inside Press.
    picker.context.Advance(0.02);
    EXPECT_FALSE(picker.dialog.ActiveSelf());
    EXPECT_TRUE(picker.chosen.empty());
}

}  // namespace
}  // namespace cardroom
