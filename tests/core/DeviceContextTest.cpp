/*
 * Checks that a device owns its state: singletons, preferences, random numbers, clock and per-type
 * statics. Singleton::Instance looks in the scene of the current device, hidden objects included,
 * and creates an object when there is none. Which device is current depends on the DeviceScope in
 * force, so the tests switch scopes to compare two devices.
 */
#include "Platform/DeviceContext.h"

#include <gtest/gtest.h>

#include "Platform/Preferences.h"
#include "TestDevice.h"
#include "Utils/GRandom.h"
#include "Utils/Singleton.h"

namespace cardroom {
namespace {

// Can be given a name, so that a test can place its own instance in the scene for the lookup to
// find.
class Screens : public Singleton<Screens> {
public:
    Screens() = default;
    explicit Screens(std::string name) : Singleton(std::move(name)) {}
};

class Lobby : public Singleton<Lobby> {};

TEST(Singleton, FindsAHiddenObjectOfItsTypeInTheScene) {
    test::TestDevice device;
    LogCapture log;
    Screens hidden("ScreensPanel");
    hidden.SetActive(false);
    EXPECT_EQ(Screens::Instance(), &hidden);
    EXPECT_EQ(Screens::Instance(), &hidden);
    // Two lookups but a single line: the search is logged once, and the second call returns the
    // instance it remembered.
    EXPECT_EQ(log.Lines(),
              std::vector<std::string>{"[Singleton] Using instance already created: ScreensPanel"});
}

TEST(Singleton, CreatesAPersistentObjectWhenTheSceneHasNone) {
    test::TestDevice device;
    LogCapture log;
    Lobby* lobby = Lobby::Instance();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(lobby->Name(), "(singleton) Lobby");
    EXPECT_EQ(Lobby::Instance(), lobby);
    EXPECT_EQ(device.context.Scene().Find("(singleton) Lobby"), lobby);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("[Singleton] An instance of Lobby is needed in the scene"),
              std::string::npos);
}

TEST(Singleton, ReturnsNothingOnceItsObjectWasDestroyed) {
    test::TestDevice device;
    LogCapture log;
    {
        // Instance has to find the object before it dies. The inner block then destroys it while
        // the device lives on, and from there on the lookup returns null instead of creating a
        // replacement.
        Screens screens("Screens");
        ASSERT_EQ(Screens::Instance(), &screens);
    }
    EXPECT_EQ(Screens::Instance(), nullptr);
    EXPECT_TRUE(
        log.Contains("[Singleton] Instance 'Screens' already destroyed on application quit. Won't create "
                     "again - returning null."));
    EXPECT_EQ(device.context.Scene().FindObjectOfType<Screens>(), nullptr) << "and made no new one";
}

TEST(DeviceContext, TwoDevicesKeepTheirOwnInstancesPreferencesAndGenerators) {
    // Both devices get seed 11, so their first draws agree only if each has a generator of its
    // own.
    DeviceContext first(DeviceContext::Options{"first", nullptr, nullptr, 11});
    DeviceContext second(DeviceContext::Options{"second", nullptr, nullptr, 11});
    Lobby *lobbyOne = nullptr, *lobbyTwo = nullptr;
    std::int32_t drawOne = 0, drawTwo = 0;
    {
        DeviceScope scope(first);
        lobbyOne = Lobby::Instance();
        Preferences::SetString("playerName", "Ana");
        drawOne = GRandom::Instance().Next();
        // An extra draw on the first device: with a shared generator the second device would get
        // the third number and not the first.
        GRandom::Instance().Next();
    }
    {
        DeviceScope scope(second);
        lobbyTwo = Lobby::Instance();
        EXPECT_FALSE(Preferences::HasKey("playerName"));
        drawTwo = GRandom::Instance().Next();
    }
    EXPECT_NE(lobbyOne, lobbyTwo);
    EXPECT_EQ(drawOne, drawTwo) << "same seed, separate generators: the second device's draw is its first";
    // Back on the first device, its instance and preference must have survived the other device's
    // turn.
    DeviceScope scope(first);
    EXPECT_EQ(Lobby::Instance(), lobbyOne);
    EXPECT_EQ(Preferences::GetString("playerName"), "Ana");
}

TEST(DeviceContext, KeepsSeparateClocksAndStatics) {
    // The type itself selects the entry in Statics, and each device starts with its own default of
    // 1.
    struct Speed {
        int value = 1;
    };
    test::TestDevice a("a");
    DeviceContext b(DeviceContext::Options{"b", nullptr, nullptr, 1});
    a.context.Statics<Speed>().value = 0;
    // Only device a runs for a second; the clock of b has to stay at zero.
    a.context.RunFor(1.0);
    EXPECT_EQ(b.Statics<Speed>().value, 1);
    EXPECT_DOUBLE_EQ(b.Scheduler().Time(), 0.0);
    EXPECT_NEAR(a.context.Scheduler().Time(), 1.0, 1e-9);
}

TEST(DeviceContext, WithoutAGivenSeedGRandomStillDiffersBetweenDevices) {
    DeviceContext first, second;
    EXPECT_NE(first.GRandom().Next(), second.GRandom().Next());
}

}  // namespace
}  // namespace cardroom
