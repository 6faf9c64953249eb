#include "Platform/PropertyTable.h"

#include <gtest/gtest.h>

namespace cardroom {
namespace {

TEST(PropertyTable, MergeReplacesValuesAndNullRemovesKeys) {
    PropertyTable room{{"step", 3}, {"state", 1}, {"player0-ID", std::string("abc")}};
    room.Merge({{"step", 4}, {"player0-ID", PropertyValue{}}, {"Deck", StringArray{"0-1"}}, {"absent", {}}});
    EXPECT_EQ(room, (PropertyTable{{"step", 4}, {"state", 1}, {"Deck", StringArray{"0-1"}}}));
    EXPECT_FALSE(room.Contains("player0-ID"));
    EXPECT_FALSE(room.Contains("absent"));
}

TEST(PropertyTable, ExpectedNullMatchesOnlyAnAbsentKey) {
    const PropertyTable room{{"step", 3}, {"player1-ID", std::string("x")}};
    EXPECT_TRUE(room.Matches({{"player0-ID", {}}}));
    EXPECT_FALSE(room.Matches({{"player1-ID", {}}}));
    EXPECT_TRUE(room.Matches({{"step", 3}, {"player0-ID", {}}}));
    EXPECT_FALSE(room.Matches({{"step", 4}}));
    EXPECT_TRUE(room.Matches({}));
}

TEST(PropertyTable, ValuesOfDifferentTypesNeverCompareEqual) {
    EXPECT_NE((PropertyTable{{"k", 1}}), (PropertyTable{{"k", true}}));
    EXPECT_NE((PropertyTable{{"k", 0}}), (PropertyTable{{"k", false}}));
    EXPECT_NE((PropertyTable{{"k", std::string("1")}}), (PropertyTable{{"k", 1}}));
    EXPECT_FALSE((PropertyTable{{"k", 1}}).Matches({{"k", true}}));
}

TEST(PropertyTable, TypedGettersGiveNothingForAnotherType) {
    const PropertyTable t{{"i", 5}, {"b", true}, {"s", std::string("x")}, {"a", StringArray{"y"}}};
    EXPECT_EQ(t.GetInt("i"), 5);
    EXPECT_FALSE(t.GetInt("b"));
    EXPECT_EQ(t.GetBool("b"), true);
    EXPECT_EQ(t.GetString("s"), "x");
    EXPECT_FALSE(t.GetString("a"));
    EXPECT_EQ(t.GetStringArray("a"), StringArray{"y"});
    EXPECT_TRUE(IsNull(t.Get("missing")));
    EXPECT_EQ(ToString(t), R"({a: ["y"], b: true, i: 5, s: "x"})");
}

}  // namespace
}  // namespace cardroom
