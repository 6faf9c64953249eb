/*
 * Checks the picture catalogues: the order and names of the card faces, lookup of avatars,
 * countries and gifts by name, and the catalogues' sizes and naming rules. Lookups are tried with
 * known names and with near misses, while the last two tests walk whole catalogues, so a newly
 * added picture is checked without a new case.
 */
#include "Core/Sprites.h"

#include <gtest/gtest.h>

#include <set>

namespace cardroom {
namespace {

TEST(Sprites, CardFacesAreOrderedByRankThenSuit) {
    // Stops the test on a wrong size, since the lines below index up to 51.
    ASSERT_EQ(Sprites::Cards().size(), 52u);
    // The position is rank * 4 + suit: 46 = 11 * 4 + 2. The names put the suit first, so position
    // 3 is "card-3-0" and position 51 is "card-3-12".
    EXPECT_EQ(Sprites::Cards()[46], Sprites::GetCard(CardSuit::Heart, CardRank::King));
    EXPECT_EQ(Sprites::Cards()[0].Name, "card-0-0");
    EXPECT_EQ(Sprites::Cards()[3].Name, "card-3-0");
    EXPECT_EQ(Sprites::Cards()[51].Name, "card-3-12");
}

TEST(Sprites, FindsPicturesByExactNameOnly) {
    for (const char* avatar : {"bow-1625964", "cook-1645968", "wink-1676726", "cyborg-1645970"})
        EXPECT_TRUE(Sprites::GetAvatar(avatar)) << avatar;
    for (const char* country : {"Iceland", "Slovenia", "Serbia", "Romania", "Croatia", "Japan", "Kosovo"})
        EXPECT_TRUE(Sprites::GetCountry(country)) << country;
    for (const char* gift : {"50_pie_slice", "50_ice_cream_cone_neapolitan", "300_hamburger", "50_cup_straw"})
        EXPECT_TRUE(Sprites::GetGift(gift)) << gift;
    // A capital letter or a gift name without its price prefix has to miss, so lookup may neither
    // fold case nor match part of a name.
    EXPECT_FALSE(Sprites::GetAvatar("Bow-1625964"));
    EXPECT_FALSE(Sprites::GetGift("hamburger"));
    for (const char* missing : {"", "iceland", "Atlantis"})
        EXPECT_FALSE(Sprites::GetCountry(missing)) << missing;
    EXPECT_EQ(Sprites::GetCountry("Iceland")->Emoji, "\U0001F1EE\U0001F1F8");
}

TEST(Sprites, TheCataloguesHoldEnoughPicturesForThePickersAndTheWholeWorldsFlags) {
    // The sizes are lower bounds, so catalogues may grow without a change here.
    EXPECT_GE(Sprites::Avatars().size(), 24u);
    EXPECT_GE(Sprites::Gifts().size(), 12u);
    // Every sovereign country, each flag made of two regional-indicator letters (4 bytes each in UTF-8).
    EXPECT_GE(Sprites::Countries().size(), 195u);
    // The size is in bytes, 2 * 4 = 8. A flag built from a longer sequence would fail.
    for (const auto& country : Sprites::Countries()) EXPECT_EQ(country.Emoji.size(), 8u) << country.Name;
}

TEST(Sprites, EveryCatalogueNameIsUniqueAndEveryGiftNameStartsWithItsPrice) {
    for (const auto* catalogue : {&Sprites::Avatars(), &Sprites::Countries(), &Sprites::Gifts()}) {
        // The set starts anew for each catalogue, so names must be unique within one but may recur
        // in another.
        std::set<std::string> names;
        for (const auto& p : *catalogue) EXPECT_TRUE(names.insert(p.Name).second) << p.Name;
        EXPECT_FALSE(catalogue->empty());
    }
    for (const auto& gift : Sprites::Gifts()) {
        const auto underscore = gift.Name.find('_');
        // Without an underscore substr would pass the whole name to stoi, which throws on a text
        // such as "hamburger". "300_hamburger" has it at 3, so "300" is parsed.
        ASSERT_NE(underscore, std::string::npos) << gift.Name;
        EXPECT_GT(std::stoi(gift.Name.substr(0, underscore)), 0) << gift.Name;
    }
}

}  // namespace
}  // namespace cardroom
