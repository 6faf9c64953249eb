/*
 * Checks the stored sound and confirmation settings: their defaults, their form in the
 * preferences, the caching of reads and the effect of sound on the master volume. Each test makes
 * a device current first, because settings, preferences and audio all belong to the current
 * device. The last test runs two devices in turn on one file to imitate a restart.
 */
#include "Core/Shared.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Audio.h"
#include "Platform/Preferences.h"
#include "TestDevice.h"

namespace cardroom {
namespace {

struct RecordingAudio : AudioService {
    void SetMasterVolume(double volume) override { volumes.push_back(volume); }
    // Keeps every volume in the order it was set, so the last entry is the one in force.
    std::vector<double> volumes;
};

TEST(Shared, AFirstRunHasSoundOnAndNoLeaveConfirmation) {
    test::TestDevice device;
    EXPECT_TRUE(Shared::HasSound());
    EXPECT_FALSE(Shared::HasConfirmation());
    EXPECT_EQ(Audio::MasterVolume(), 1);
}

TEST(Shared, SettingsAreStoredAsOneAndZeroAndAnyNonZeroIntegerReadsAsOn) {
    test::TestDevice device;
    Shared::SetHasConfirmation(true);
    Shared::SetHasSound(false);
    // The fallback of -1 tells a missing key from a stored 0.
    EXPECT_EQ(Preferences::GetInt("confirm", -1), 1);
    EXPECT_EQ(Preferences::GetInt("sound", -1), 0);
    // A new device has not read the setting yet, so the 7 written directly is picked up by its
    // first read.
    test::TestDevice other("other");
    Preferences::SetInt("confirm", 7);
    EXPECT_TRUE(Shared::HasConfirmation());
}

TEST(Shared, ReadsEachSettingOnceAndWritesThroughOnEveryChange) {
    test::TestDevice device;
    EXPECT_FALSE(Shared::HasConfirmation());
    // Changed behind its back: the cached value stands.
    Preferences::SetInt("confirm", 1);
    EXPECT_FALSE(Shared::HasConfirmation());
    Shared::SetHasConfirmation(true);
    Shared::SetHasConfirmation(false);
    EXPECT_EQ(Preferences::GetInt("confirm", -1), 0);
    EXPECT_FALSE(Shared::HasConfirmation());
}

// A device run on a preferences file; a second run on the same file is a restart.
struct DeviceRun {
    explicit DeviceRun(const std::string& path)
        : context(DeviceContext::Options{"run", nullptr, std::make_unique<FilePreferences>(path), 1}),
          scope(context) {
        // The service is attached in the body, once the scope has made this device the current
        // one.
        Audio::SetService(audio);
    }
    // Members are built in this order and destroyed in reverse, so the context outlives the scope
    // that refers to it.
    DeviceContext context;
    DeviceScope scope;
    std::shared_ptr<RecordingAudio> audio = std::make_shared<RecordingAudio>();
};

TEST(Shared, TurningSoundOffMutesAtOnceAndADeviceRestartedMutedStaysMuted) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("cardroom-shared-" + std::to_string(::getpid()))).string();
    // A file left from an earlier run would replace the first-run defaults.
    std::filesystem::remove(path);
    {
        DeviceRun first(path);
        Shared::SetHasSound(false);
        EXPECT_EQ(first.audio->volumes.back(), 0);
    }
    {
        DeviceRun restarted(path);
        EXPECT_FALSE(Shared::HasSound());
        // Stops the test here if no volume was set, since back() on an empty vector is undefined.
        ASSERT_FALSE(restarted.audio->volumes.empty());
        EXPECT_EQ(restarted.audio->volumes.back(), 0);
        Shared::SetHasSound(true);
        EXPECT_EQ(restarted.audio->volumes.back(), 1);
    }
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace cardroom
