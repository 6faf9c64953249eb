#include "Core/Sprites.h"

#include <gtest/gtest.h>

#include <set>

namespace cardroom {
namespace {

TEST(Sprites, CardFacesAreOrderedByRankThenSuit) {
    ASSERT_EQ(Sprites::Cards().size(), 52u);
    EXPECT_EQ(Sprites::Cards()[46], Sprites::GetCard(CardSuit::Heart, CardRank::King));
    EXPECT_EQ(Sprites::Cards()[0].Name, "card-0-0");
    EXPECT_EQ(Sprites::Cards()[3].Name, "card-3-0");
    EXPECT_EQ(Sprites::Cards()[51].Name, "card-3-12");
}

TEST(Sprites, FindsPicturesByExactNameOnly) {
    EXPECT_TRUE(Sprites::GetAvatar("bow-1625964"));
    EXPECT_TRUE(Sprites::GetCountry("Iceland"));
    EXPECT_TRUE(Sprites::GetGift("300_hamburger"));
    EXPECT_TRUE(Sprites::GetGift("50_cup_straw"));
    for (const char* missing : {"", "iceland", "Atlantis"})
        EXPECT_FALSE(Sprites::GetCountry(missing)) << missing;
    EXPECT_EQ(Sprites::GetCountry("Iceland")->Emoji, "\U0001F1EE\U0001F1F8");
}

TEST(Sprites, EveryCatalogueNameIsUniqueAndEveryGiftNameStartsWithItsPrice) {
    for (const auto* catalogue : {&Sprites::Avatars(), &Sprites::Countries(), &Sprites::Gifts()}) {
        std::set<std::string> names;
        for (const auto& p : *catalogue) EXPECT_TRUE(names.insert(p.Name).second) << p.Name;
        EXPECT_FALSE(catalogue->empty());
    }
    for (const auto& gift : Sprites::Gifts()) {
        const auto underscore = gift.Name.find('_');
        ASSERT_NE(underscore, std::string::npos) << gift.Name;
        EXPECT_GT(std::stoi(gift.Name.substr(0, underscore)), 0) << gift.Name;
    }
}

}  // namespace
}  // namespace cardroom
