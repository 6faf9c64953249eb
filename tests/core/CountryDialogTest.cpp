/*
 * Types into the filter of the country dialog and compares the flags left visible with the full
 * country list. Letter case must not matter, for accented letters either.
 */
#include "UI/CountryDialog.h"

#include <gtest/gtest.h>

#include "TestDevice.h"

namespace cardroom {
namespace {

std::vector<std::string> Shown(const CountryDialog& dialog) {
    std::vector<std::string> names;
    for (const auto& toggle : dialog.Toggles())
        if (toggle->ActiveSelf()) names.push_back(toggle->Picture.Name);
    return names;
}

TEST(CountryDialog, TheFilterShowsTheFlagsWhoseNameContainsItInAnyLetterCase) {
    test::TestDevice device;
    CountryDialog dialog;
    dialog.Show();
    for (const char* typed : {"ice", "ICE", "iCe"}) {
        SCOPED_TRACE(typed);
        dialog.FilterInputField.SetText(typed);
        const std::vector<std::string> shown = Shown(dialog);
        EXPECT_NE(std::find(shown.begin(), shown.end(), "Iceland"), shown.end());
        // Every country is checked in both directions: a match must be shown and anything else
        // hidden.
        for (const auto& country : Sprites::Countries()) {
            std::string lower = country.Name;
            // Names hold bytes beyond ASCII, and passing a negative char to tolower is undefined;
            // hence the cast.
            for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            const bool expected = lower.find("ice") != std::string::npos;
            EXPECT_EQ(std::find(shown.begin(), shown.end(), country.Name) != shown.end(), expected)
                << country.Name;
        }
    }
    dialog.FilterInputField.SetText("CÔTE");
    EXPECT_EQ(Shown(dialog), std::vector<std::string>{"Côte d'Ivoire"}) << "letters beyond ASCII too";
    // An emptied filter has to bring back the flags hidden by the previous one.
    dialog.FilterInputField.SetText("");
    EXPECT_EQ(Shown(dialog).size(), Sprites::Countries().size());
}

}  // namespace
}  // namespace cardroom
