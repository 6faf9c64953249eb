/*
 * Checks the building blocks of the screens: signals, images, buttons, toggles, input fields,
 * dropdowns and key presses. The elements are made directly, without a scene, and a test listens
 * to their signals or reads their values after each call. What they share is that a change is
 * announced when a value really changes, and that a key press lasts for one frame.
 */
#include "Platform/Elements.h"

#include <gtest/gtest.h>

#include "Platform/Input.h"
#include "Platform/Signal.h"
#include "TestDevice.h"

namespace cardroom {
namespace {

TEST(Signal, AListenerMayDisconnectItselfAndOthersWhileEmitting) {
    Signal<int> signal;
    std::vector<std::string> calls;
    Signal<int>::Connection second = 0;
    // The lambda reads first and second by reference; both are assigned by the time Emit calls it.
    Signal<int>::Connection first = signal.Connect([&](int v) {
        calls.push_back("first " + std::to_string(v));
        signal.Disconnect(first);
        signal.Disconnect(second);
        // A listener connected during an emit is not called for that emit: it misses 1 and hears
        // 2.
        signal.Connect([&](int w) { calls.push_back("late " + std::to_string(w)); });
    });
    second = signal.Connect([&](int) { calls.push_back("second"); });
    // The first listener removes the second before its turn, so the second is skipped although it
    // was connected when the emit began.
    signal.Emit(1);
    signal.Emit(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "late 2"}));
    EXPECT_EQ(signal.Count(), 1u);
}

TEST(Elements, ChangesAreAnnouncedOnlyWhenAValueReallyChanges) {
    test::TestDevice device;
    Image timer("TimerImage");
    int changes = 0;
    timer.Changed.Connect([&] { ++changes; });
    timer.SetFillAmount(1);  // already full
    timer.SetFillAmount(0.5);
    timer.SetFillAmount(7);  // clamped to 1
    timer.SetActive(false);
    timer.SetActive(false);
    // Counted are the change to 0.5, the change back to 1 and the first SetActive(false); the two
    // calls that leave a value as it was add nothing.
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(timer.FillAmount(), 1);
}

TEST(Button, IgnoresClicksWhileNotInteractableOrHidden) {
    test::TestDevice device;
    SceneObject panel("Panel");
    Button button("Ok");
    button.SetParent(&panel);
    int clicks = 0;
    button.OnClick.Connect([&] { ++clicks; });
    button.Click();
    button.SetInteractable(false);
    button.Click();
    // Made interactable again before the panel is hidden, so the last click fails because of the
    // hidden parent alone.
    button.SetInteractable(true);
    panel.SetActive(false);
    button.Click();
    EXPECT_EQ(clicks, 1);
}

TEST(Toggle, OneOfAGroupIsOnAndAClickCannotSwitchItOff) {
    test::TestDevice device;
    ToggleGroup group("Players");
    Toggle two("Two"), four("Four");
    two.SetGroup(&group);
    four.SetGroup(&group);
    std::vector<std::string> seen;
    two.OnValueChanged.Connect([&](bool on) { seen.push_back(std::string("two ") + (on ? "on" : "off")); });
    four.OnValueChanged.Connect([&](bool on) { seen.push_back(std::string("four ") + (on ? "on" : "off")); });
    two.Click();
    four.Click();
    four.Click();
    EXPECT_TRUE(four.IsOn());
    EXPECT_FALSE(two.IsOn());
    // The toggle that goes off is announced before the one that goes on. The second click on four
    // is silent, because its value does not change.
    EXPECT_EQ(seen, (std::vector<std::string>{"two on", "two off", "four on"}));
}

TEST(InputField, CutsTextToTheCharacterLimitInCharactersNotBytes) {
    test::TestDevice device;
    InputField name("Name");
    name.SetCharacterLimit(5);
    std::string ended;
    name.OnEndEdit.Connect([&](const std::string& text) { ended = text; });
    // Each of the first five letters takes two bytes in UTF-8, ten in all; a limit of five bytes
    // would cut the third letter in half.
    name.SetText("Čćžšđ and more");
    name.EndEdit();
    EXPECT_EQ(ended, "Čćžšđ");
}

TEST(InputField, OneFieldOfTheDeviceHoldsTheCursorUntilThePlayerLeavesIt) {
    test::TestDevice device;
    InputField name("Name");
    InputField room("Room");
    name.ActivateInputField();
    // Activating a second field takes the cursor from the first without an EndEdit on it.
    room.ActivateInputField();
    EXPECT_FALSE(name.IsFocused());
    EXPECT_TRUE(room.IsFocused());
    room.EndEdit();
    EXPECT_FALSE(room.IsFocused());
}

TEST(Dropdown, TheCaptionShowsTheSelectedOptionUntilAnotherTextIsSet) {
    test::TestDevice device;
    Dropdown speed("SpeedDropdown");
    EXPECT_EQ(speed.CaptionText(), "");
    speed.SetOptions({"Slow", "Fast"});
    EXPECT_EQ(speed.CaptionText(), "Slow");
    speed.SetCaptionText("Langsam");
    EXPECT_EQ(speed.CaptionText(), "Langsam");
    // Selecting another option replaces the caption that was set by hand.
    speed.SetValue(1);
    EXPECT_EQ(speed.CaptionText(), "Fast");
    speed.SetValue(7);  // clamped to the list: no change, the caption stays
    EXPECT_EQ(speed.CaptionText(), "Fast");
    speed.SetOptions({});
    EXPECT_EQ(speed.CaptionText(), "");
}

TEST(Input, AKeyPressIsSeenInTheNextFrameOnly) {
    test::TestDevice device;
    std::vector<std::uint64_t> framesDown;
    TaskOwner owner;
    auto watch = [&]() -> FrameTask {
        while (true) {
            if (Input::GetKeyDown(Key::Escape)) framesDown.push_back(device.context.Scheduler().FrameCount());
            co_await device.context.Scheduler().NextFrame();
        }
    };
    owner.StartTask(watch());
    device.context.Advance(0.1);
    // Pressed between frames 1 and 2, so the press is down during frame 2 and gone in frame 3.
    Input::Press(Key::Escape);
    device.context.Advance(0.1);
    device.context.Advance(0.1);
    EXPECT_EQ(framesDown, std::vector<std::uint64_t>{2});
}

TEST(Input, AUsedPressIsNotSeenAgainInTheSameFrame) {
    test::TestDevice device;
    std::vector<std::string> seen;
    TaskOwner owner;
    // who and use are parameters, so each coroutine frame holds its own copies while both tasks
    // share the one lambda.
    auto watch = [&](std::string who, bool use) -> FrameTask {
        while (true) {
            co_await device.context.Scheduler().NextFrame();
            if (!Input::GetKeyDown(Key::Escape)) continue;
            seen.push_back(who);
            if (use) Input::UseKeyDown(Key::Escape);
        }
    };
    // Tasks resume in the order they were started, so this one uses up the press before the second
    // looks for it.
    owner.StartTask(watch("first", true));
    owner.StartTask(watch("second", false));
    Input::Press(Key::Escape);
    device.context.RunFrame();
    EXPECT_EQ(seen, std::vector<std::string>{"first"});
}

}  // namespace
}  // namespace cardroom
