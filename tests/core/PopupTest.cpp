#include "UI/Popup.h"

#include <gtest/gtest.h>

#include <memory>

#include "OverlayScene.h"
#include "Platform/Resources.h"

namespace cardroom {
namespace {

using test::OverlayScene;

// A popup template 40 units high, placed at the top of the screen.
std::unique_ptr<SceneObject> TallPopup() {
    auto popup = std::make_unique<Popup>();
    popup->SetTransform({Vec2{0, 300}, 0, Vec2{1, 1}, Vec2{400, 40}});
    return popup;
}

TEST(Popup, PopupsShownTogetherStandOneBelowTheOtherAndEachGoesAfterItsTime) {
    OverlayScene scene;
    Resources::Register("Popup", TallPopup);
    int firstDone = 0;
    Popup* first =
        Popup::ShowNew("User Ana sent you a gift.", Popup::DefaultVisibleTime, [&] { ++firstDone; });
    scene.context.RunFor(1.0);
    Popup* second = Popup::ShowNew("User Bor sent you a gift.");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->Transform().Position, (Vec2{0, 300}));
    EXPECT_EQ(second->Transform().Position, (Vec2{0, 250}));
    EXPECT_EQ(second->Label.Value(), "User Bor sent you a gift.");
    EXPECT_EQ(first->Parent(), &scene.lobbyCanvas);
    Scene& objects = scene.context.Scene();
    scene.context.RunFor(1.9);
    EXPECT_EQ(objects.FindObjectsOfType<Popup>().size(), 2u);
    scene.context.RunFor(0.2);
    // The first one's 3 seconds are up: its callback ran once and it is gone; the second stays.
    EXPECT_EQ(firstDone, 1);
    ASSERT_EQ(objects.FindObjectsOfType<Popup>().size(), 1u);
    EXPECT_EQ(objects.FindObjectsOfType<Popup>()[0], second);
    // With the first gone, a new popup takes its place below the second only.
    Popup* third = Popup::ShowNew("User Cene sent you a gift.", 0.5);
    EXPECT_EQ(third->Transform().Position, (Vec2{0, 250}));
    scene.context.RunFor(1.0);
    EXPECT_EQ(objects.FindObjectsOfType<Popup>().size(), 0u);
    EXPECT_EQ(firstDone, 1);
}

TEST(Popup, TheTemplateLoadedFirstServesEveryLaterPopup) {
    OverlayScene scene;
    Resources::Register("Popup", TallPopup);
    Popup::ShowNew("one", 1);
    Resources::Register("Popup", [] { return std::make_unique<Popup>(); });
    Popup* later = Popup::ShowNew("two", 1);
    EXPECT_EQ(later->Transform().Size, (Vec2{400, 40}));
}

TEST(Popup, WithoutATemplateNothingIsShown) {
    test::TestDevice device;
    EXPECT_EQ(Popup::ShowNew("lost"), nullptr);
}

}  // namespace
}  // namespace cardroom
