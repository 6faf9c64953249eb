/*
 * These tests fix the rules of a sorted key-value table whose values carry a type. Merging treats
 * a null as a removal, matching treats it as a demand that the key be absent, and building from
 * entries stores it. Typed getters and comparisons do not convert between types.
 */
#include "Platform/PropertyTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cardroom {
namespace {

// One merge covers four outcomes: step goes from 3 to 4, player0-ID goes away, Deck is added and
// the null for an unknown key leaves no trace. The untouched state stays 1.
TEST(PropertyTable, MergeReplacesValuesAndNullRemovesKeys) {
    PropertyTable room{{"step", 3}, {"state", 1}, {"player0-ID", std::string("abc")}};
    room.Merge({{"step", 4}, {"player0-ID", PropertyValue{}}, {"Deck", StringArray{"0-1"}}, {"absent", {}}});
    EXPECT_EQ(room, (PropertyTable{{"step", 4}, {"state", 1}, {"Deck", StringArray{"0-1"}}}));
    EXPECT_FALSE(room.Contains("player0-ID"));
    EXPECT_FALSE(room.Contains("absent"));
}

// An empty expectation asks for nothing and so matches.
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

// The getters return optionals, so EXPECT_FALSE means no value, not a stored false or zero.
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

// Keeps the iteration order, which is what the next test compares.
std::vector<std::string> KeysOf(const PropertyTable& table) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : table) keys.push_back(key);
    return keys;
}

TEST(PropertyTable, KeysIterateInOrderHoweverTheTableWasBuilt) {
    PropertyTable set;
    for (const char* key : {"step", "Board", "player1-Id", "a", "player0-Id"}) set.Set(key, 1);
    // Order is by character code, so the capital B comes before the small a.
    const std::vector<std::string> sorted = {"Board", "a", "player0-Id", "player1-Id", "step"};
    EXPECT_EQ(KeysOf(set), sorted);
    const PropertyTable listed = {{"step", 1}, {"a", 1}, {"player1-Id", 1}, {"Board", 1}, {"player0-Id", 1}};
    EXPECT_EQ(KeysOf(listed), sorted);
    EXPECT_EQ(listed, set);
}

// The two ways of building differ: the list gives a = 1, the entries give a = 3.
TEST(PropertyTable, OfKeysGivenTwiceAListKeepsTheFirstAndEntriesTheLast) {
    const PropertyTable listed = {{"a", 1}, {"b", 2}, {"a", 3}};
    EXPECT_EQ(listed.GetInt("a"), 1);
    EXPECT_EQ(listed.Size(), 2u);
    const PropertyTable built =
        PropertyTable::FromEntries({{"a", 1}, {"b", 2}, {"a", 3}, {"b", PropertyValue{}}});
    EXPECT_EQ(built.GetInt("a"), 3);
    EXPECT_TRUE(built.Contains("b"));  // a null is stored as given
    EXPECT_TRUE(IsNull(built.Get("b")));
}

// A large change set is merged in one pass; it must end exactly as applying its keys one by one.
TEST(PropertyTable, ALargeMergeEndsAsTheKeysAppliedOneByOne) {
    PropertyTable room;
    // The room starts with 20 even keys, k0 to k38. The changes remove 7 of them, add 7 odd ones
    // and add zz, so 21 keys remain.
    for (int i = 0; i < 40; i += 2) room.Set("k" + std::to_string(i), i);
    PropertyTable changes;
    for (int i = 0; i < 40; i += 3) {
        if (i % 2 == 0)
            changes.Set("k" + std::to_string(i), PropertyValue{});  // removes a key the room holds
        else
            changes.Set("k" + std::to_string(i), std::string("new"));
    }
    changes.Set("absent", PropertyValue{});  // removing what is not there changes nothing
    changes.Set("zz", true);
    // Guards the premise: 14 numbered keys plus absent and zz make 16 changes.
    ASSERT_GT(changes.Size(), 8u);
    PropertyTable oneByOne = room;
    for (const auto& [key, value] : changes) {
        if (IsNull(value))
            oneByOne.Remove(key);
        else
            oneByOne.Set(key, value);
    }
    room.Merge(changes);
    EXPECT_EQ(room, oneByOne);
    EXPECT_FALSE(room.Contains("k0"));
    EXPECT_EQ(room.GetString("k3"), "new");
    EXPECT_EQ(room.GetInt("k2"), 2);
    EXPECT_FALSE(room.Contains("absent"));
}

}  // namespace
}  // namespace cardroom
