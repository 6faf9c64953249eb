/*
 * Writes preferences to an ini file in a temporary folder and reads them back, in part through a
 * second object that stands for the next start of the app. A key holds one value of one kind, and
 * asking for the other kind gives the caller's default.
 */
#include "Platform/QtPreferences.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace cardroom {
namespace {

class QtPreferencesTest : public ::testing::Test {
protected:
    // The folder belongs to the fixture, so each test starts without a file.
    QString File() const { return _dir.filePath(QStringLiteral("prefs.ini")); }
    QTemporaryDir _dir;
};

TEST_F(QtPreferencesTest, ValuesSurviveARestartWithTheirKind) {
    {
        // The block ends this object's life before the file is opened again below.
        QtPreferences prefs(File());
        prefs.SetInt("sound", 0);
        prefs.SetString("playerName", "Ana Marija");
        prefs.SetString("roomName", "5");  // a text that looks like a number stays a text
        prefs.SetString("empty", "");
    }
    QtPreferences prefs(File());
    EXPECT_EQ(prefs.GetInt("sound", 1), 0);
    EXPECT_EQ(prefs.GetString("playerName", ""), "Ana Marija");
    EXPECT_EQ(prefs.GetString("roomName", ""), "5");
    // The stored text "5" is not converted: the default 7 comes back, not 5.
    EXPECT_EQ(prefs.GetInt("roomName", 7), 7);
    EXPECT_EQ(prefs.GetString("sound", "none"), "none");
    EXPECT_TRUE(prefs.HasKey("empty"));
    // An empty text is a stored value, so the default is not used.
    EXPECT_EQ(prefs.GetString("empty", "default"), "");
}

TEST_F(QtPreferencesTest, ChangingAKeysKindReplacesItsValue) {
    QtPreferences prefs(File());
    prefs.SetInt("game", 3);
    prefs.SetString("game", "Tbl");
    // The text has replaced the 3, so the default -1 is returned.
    EXPECT_EQ(prefs.GetInt("game", -1), -1);
    EXPECT_EQ(prefs.GetString("game", ""), "Tbl");
    prefs.DeleteKey("game");
    EXPECT_FALSE(prefs.HasKey("game"));
    EXPECT_EQ(prefs.GetString("game", "gone"), "gone");
}

TEST_F(QtPreferencesTest, KeysWithSeparatorsAndUnicodeAreKeptApart) {
    {
        QtPreferences prefs(File());
        // Slash and backslash could be read as separators in a settings key; here "a/b", "a\b" and
        // "a" must be three keys with three values.
        prefs.SetString("a/b", "slash");
        prefs.SetString("a\\b", "backslash");
        prefs.SetString("a", "plain");
        prefs.SetString("ime", "Žiga Čurin");
    }
    QtPreferences prefs(File());
    EXPECT_EQ(prefs.GetString("a/b", ""), "slash");
    EXPECT_EQ(prefs.GetString("a\\b", ""), "backslash");
    EXPECT_EQ(prefs.GetString("a", ""), "plain");
    EXPECT_EQ(prefs.GetString("ime", ""), "Žiga Čurin");
    EXPECT_FALSE(prefs.HasKey("b"));
}

}  // namespace
}  // namespace cardroom
