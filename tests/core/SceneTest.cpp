/*
 * Checks how scene objects report changes of visibility, how a scene destroys the objects it owns,
 * and how an object keeps its behaviours. The tests record events in a list or a counter and
 * compare the result, so order and number matter as well as the final state. Visibility and
 * behaviours respond within the call itself, while Destroy takes effect at the end of a frame and
 * needs the device to run.
 */
#include "Platform/Scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Platform/Frames.h"
#include "TestDevice.h"

namespace cardroom {
namespace {

TEST(SceneObject, TellsEveryDescendantWhenItsHierarchyStateFlips) {
    test::TestDevice device;
    SceneObject screen("Screen"), panel("Panel"), hiddenChild("Hidden"), label("Label"),
        elsewhere("Elsewhere");
    panel.SetParent(&screen);
    hiddenChild.SetParent(&panel);
    // Its own flag is off, so it is hidden before and after each change above it and must not
    // appear in the list.
    hiddenChild.SetActive(false);
    label.SetParent(&panel);
    std::vector<std::string> seen;
    for (SceneObject* o : {&screen, &panel, &hiddenChild, &label})
        o->ActiveInHierarchyChanged.Connect(
            [&seen, o](bool active) { seen.push_back(o->Name() + (active ? " on" : " off")); });
    screen.SetActive(false);
    EXPECT_EQ(seen, (std::vector<std::string>{"Screen off", "Panel off", "Label off"}));
    seen.clear();
    // Moving under an active parent shows it; its own flag going off under a hidden parent tells nothing.
    panel.SetParent(&elsewhere);
    EXPECT_EQ(seen, (std::vector<std::string>{"Panel on", "Label on"}));
    seen.clear();
    panel.SetParent(&screen);
    panel.SetActive(false);
    // The panel's own flag is off by now, so only the screen reports. The first two entries come
    // from moving the panel under the hidden screen.
    screen.SetActive(true);
    EXPECT_EQ(seen, (std::vector<std::string>{"Panel off", "Label off", "Screen on"}));
}

struct Tracked : SceneObject {
    explicit Tracked(int& destroyed) : SceneObject("Tracked"), _destroyed(destroyed) {}
    ~Tracked() override { ++_destroyed; }
    int& _destroyed;
};

FrameTask DestroyItselfLater(Tracked& self, bool& ranOn) {
    co_await WaitSeconds(1);
    self.Device().Scene().Destroy(&self);
    // Reached only if the object and its task survive the Destroy call until the frame ends.
    ranOn = true;
}

TEST(Scene, DestroyRemovesAnOwnedObjectAtTheEndOfTheFrameEvenFromItsOwnTask) {
    test::TestDevice device;
    int destroyed = 0;
    bool ranOn = false;
    Scene& scene = device.context.Scene();
    Tracked& object = scene.Adopt(std::make_unique<Tracked>(destroyed));
    object.StartTask(DestroyItselfLater(object, ranOn));
    // Four frames of 0.25 seconds bring the task to the end of its one-second wait.
    device.context.RunFor(1.0, 0.25);
    EXPECT_TRUE(ranOn);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(scene.Find("Tracked"), nullptr);
    // An object the scene does not own is left alone.
    Tracked local(destroyed);
    scene.Destroy(&local);
    device.context.RunFrame();
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(local.ActiveSelf());
}

struct Noting : Behaviour {
    Noting(SceneObject& object, std::vector<std::string>& log) : Behaviour(object), _log(log) {}
    ~Noting() override { _log.push_back("destroyed"); }
    void OnRemoved() override { _log.push_back("removed from " + Object().Name()); }
    std::vector<std::string>& _log;
};

TEST(SceneObject, OwnsItsBehavioursOneOfEachTypeAndTellsThemOnlyWhenTheyAreRemoved) {
    test::TestDevice device;
    std::vector<std::string> log;
    {
        SceneObject card("0-12");
        Noting& noting = card.AddBehaviour<Noting>(log);
        // Adding a type that is already there returns the existing behaviour.
        EXPECT_EQ(&card.AddBehaviour<Noting>(log), &noting);
        EXPECT_EQ(card.GetBehaviour<Noting>(), &noting);
        EXPECT_EQ(&noting.Object(), &card);
        card.RemoveBehaviour<Noting>();
        EXPECT_EQ(card.GetBehaviour<Noting>(), nullptr);
        // Removing a behaviour that is already gone does nothing, so the log holds one removal.
        card.RemoveBehaviour<Noting>();
        EXPECT_EQ(log, (std::vector<std::string>{"removed from 0-12", "destroyed"}));
        log.clear();
        card.AddBehaviour<Noting>(log);
    }
    EXPECT_EQ(log, std::vector<std::string>{"destroyed"});
}

}  // namespace
}  // namespace cardroom
