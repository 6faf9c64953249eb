/*
 * The tests here pin down how stored preferences are kept and read back. The file-backed store is
 * checked by writing with one object and reading with a second one on the same path, which stands
 * in for a restart of the program. The in-memory store and the boolean helper are checked
 * directly, the helper through the integers it leaves behind.
 */
#include "Platform/Preferences.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "TestDevice.h"
#include "Utils/PrefsUtil.h"

namespace cardroom {
namespace {

class FilePreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The running test's name is part of the file name, so tests of this fixture do not share
        // a file.
        path = (std::filesystem::temp_directory_path() /
                ("cardroom-prefs-" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())))
                   .string();
        // A file left by an aborted run would otherwise supply old values.
        std::filesystem::remove(path);
    }
    void TearDown() override { std::filesystem::remove(path); }
    std::string path;
};

TEST_F(FilePreferencesTest, ValuesSurviveARestartEvenWithAwkwardText) {
    {
        FilePreferences prefs(path);
        prefs.SetInt("sound", 0);
        prefs.SetString("playerName", "Ana\tMa\\rija\nline");
        prefs.SetString("key with\ttab", "");
        // Written as a subtraction because 2147483648 does not fit a 32-bit int before the minus
        // applies.
        prefs.SetInt("negative", -2147483647 - 1);
    }
    FilePreferences restarted(path);
    EXPECT_EQ(restarted.GetInt("sound", 1), 0);
    EXPECT_EQ(restarted.GetString("playerName", ""), "Ana\tMa\\rija\nline");
    EXPECT_TRUE(restarted.HasKey("key with\ttab"));
    EXPECT_EQ(restarted.GetInt("negative", 0), -2147483647 - 1);
    restarted.DeleteKey("sound");
    // `restarted` is still alive here, so the deletion must reach the file at once.
    EXPECT_FALSE(FilePreferences(path).HasKey("sound"));
}

TEST_F(FilePreferencesTest, SkipsUnreadableLinesAndKeepsTheRest) {
    {
        std::ofstream out(path);
        // Three of the five lines are bad, which gives three log lines.
        out << "speed\ti\t1\nbroken line\nnumber\ti\tnot-a-number\nbad\tx\tvalue\nname\ts\tAna\n";
    }
    test::TestDevice device;
    LogCapture log;
    FilePreferences prefs(path);
    EXPECT_EQ(prefs.GetInt("speed", 0), 1);
    EXPECT_EQ(prefs.GetString("name", ""), "Ana");
    EXPECT_FALSE(prefs.HasKey("number"));
    EXPECT_EQ(log.Lines().size(), 3u);
}

TEST(Preferences, ReadingAKeyAsTheOtherKindGivesTheDefault) {
    MemoryPreferences prefs;
    prefs.SetString("game", "3");
    EXPECT_EQ(prefs.GetInt("game", -1), -1);
    prefs.SetInt("game", 3);
    EXPECT_EQ(prefs.GetString("game", "none"), "none");
    EXPECT_EQ(prefs.GetInt("game", -1), 3);
}

TEST(PrefsUtil, StoresBooleansAsOneAndZeroAndReadsAnyNonZeroAsTrue) {
    test::TestDevice device;
    EXPECT_TRUE(PrefsUtil::GetBoolean("sound", true));
    EXPECT_FALSE(PrefsUtil::GetBoolean("confirm", false));
    PrefsUtil::SetBoolean("confirm", true);
    EXPECT_EQ(Preferences::GetInt("confirm", -1), 1);
    PrefsUtil::SetBoolean("sound", false);
    EXPECT_EQ(Preferences::GetInt("sound", -1), 0);
    EXPECT_FALSE(PrefsUtil::GetBoolean("sound", true));
    Preferences::SetInt("sound", 7);
    EXPECT_TRUE(PrefsUtil::GetBoolean("sound", false));
}

}  // namespace
}  // namespace cardroom
