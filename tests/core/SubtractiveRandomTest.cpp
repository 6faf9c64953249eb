/*
 * Pins the number sequence of SubtractiveRandom and the deck orders that ListExtensions::Shuffle
 * makes from it. Raw values are compared with known ones first, then the scaled calls, which must
 * each use one raw step so that later draws stay in line. The shuffle tests build on this: a
 * change in any raw value or in the number of draws can lay out a different deck for the same
 * seed.
 */
#include "Utils/SubtractiveRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "Catalogue/GameCatalogue.h"
#include "Extensions/ListExtensions.h"

namespace cardroom {
namespace {

struct SeedCase {
    std::int32_t seed;
    std::vector<std::int32_t> first;
};

class SubtractiveRandomSeeds : public ::testing::TestWithParam<SeedCase> {};

TEST_P(SubtractiveRandomSeeds, ReproducesTheKnownFirstValues) {
    SubtractiveRandom rng(GetParam().seed);
    for (std::int32_t expected : GetParam().first) EXPECT_EQ(rng.Next(), expected);
}

// Three values are needed to tell the seeds apart: the smallest seed starts like seed 0 and
// differs only in the third, 1649316172 against 1649316166.
INSTANTIATE_TEST_SUITE_P(
    KnownSequences, SubtractiveRandomSeeds,
    ::testing::Values(SeedCase{0, {1559595546, 1755192844, 1649316166}},
                      SeedCase{1, {534011718, 237820880, 1002897798}},
                      // Overflows during set-up: only two's-complement wrap-around gets these right.
                      SeedCase{2000000000, {224431583, 2141996799, 1553033465}},
                      SeedCase{std::numeric_limits<std::int32_t>::min(),
                               {1559595546, 1755192844, 1649316172}}),
    [](const auto& testInfo) {
        const auto seed = testInfo.param.seed;
        // A minus sign is not allowed in a test name. The negation is done in 64 bits because
        // 2147483648 does not fit into 32.
        return seed < 0 ? "minus" + std::to_string(-static_cast<std::int64_t>(seed)) : std::to_string(seed);
    });

TEST(SubtractiveRandom, UnitSampleAndScaledValuesFollowTheRawStep) {
    SubtractiveRandom zero(0);
    // The first raw value of seed 0 divided by the largest 32-bit integer: 1559595546 /
    // 2147483647.
    EXPECT_NEAR(zero.NextDouble(), 0.7262432699679598, 1e-15);

    SubtractiveRandom big(2000000000);
    std::vector<std::int32_t> draws;
    for (int i = 0; i < 5; ++i) draws.push_back(big.Next(52));
    // Each raw value is scaled and cut off: 224431583 / 2147483647 x 52 is about 5.43, giving 5.
    EXPECT_EQ(draws, (std::vector<std::int32_t>{5, 51, 37, 37, 38}));
}

TEST(SubtractiveRandom, EveryKindOfCallConsumesExactlyOneRawStep) {
    SubtractiveRandom raw(7), mixed(7);
    for (int i = 0; i < 3; ++i) raw.Next();
    mixed.Next(10);
    mixed.Next(2, 20);
    mixed.NextDouble();
    // Both have taken three steps, so their fourth values agree only if no call took more or
    // fewer.
    EXPECT_EQ(raw.Next(), mixed.Next());
}

TEST(SubtractiveRandom, RangedDrawsStayInsideTheirRange) {
    SubtractiveRandom rng(42);
    for (int i = 0; i < 10000; ++i) {
        const auto v = rng.Next(2, 20);
        ASSERT_GE(v, 2);
        ASSERT_LT(v, 20);
    }
    // An empty range gives its lower bound instead of an error.
    EXPECT_EQ(rng.Next(0), 0);
    EXPECT_EQ(rng.Next(5, 5), 5);
}

TEST(SubtractiveRandom, RejectsArgumentsOutsideTheirRange) {
    SubtractiveRandom rng(0), untouched(0);
    EXPECT_THROW(rng.Next(-1), std::out_of_range);
    EXPECT_THROW(rng.Next(3, 2), std::out_of_range);
    // A refused call draws nothing.
    EXPECT_EQ(rng.Next(), untouched.Next());
}

StringArray Shuffled(GameName game, std::int32_t seed) {
    StringArray deck = GetSerializedDeck(game);
    SubtractiveRandom rng(seed);
    ListExtensions::Shuffle(deck, rng);
    return deck;
}

void ExpectEnds(const StringArray& deck, const StringArray& head, const StringArray& tail) {
    // Keeps the iterators below inside the deck, and head and tail from overlapping.
    ASSERT_GE(deck.size(), head.size() + tail.size());
    EXPECT_EQ(StringArray(deck.begin(), deck.begin() + static_cast<long>(head.size())), head);
    EXPECT_EQ(StringArray(deck.end() - static_cast<long>(tail.size()), deck.end()), tail);
}

TEST(SeededShuffle, LaysOutTheKnownDeckOrders) {
    ExpectEnds(Shuffled(GameName::Tbl, 0), {"1-7", "2-7", "0-3", "1-2", "3-0"},
               {"2-1", "2-12", "3-2", "2-11"});
    ExpectEnds(Shuffled(GameName::Tbl, 2000000000), {"1-4", "0-9", "2-0"}, {"2-10", "3-11", "0-5"});
    ExpectEnds(Shuffled(GameName::Sdm, 0), {"0-6", "2-8", "2-7", "0-7"}, {"3-12", "3-6", "2-12"});
}

TEST(SeededShuffle, IsAPermutationOfTheDeck) {
    for (const GameEntry& entry : GameCatalogue) {
        const GameName game = entry.Game;
        StringArray shuffled = Shuffled(game, 12345), deck = GetSerializedDeck(game);
        std::sort(shuffled.begin(), shuffled.end());
        std::sort(deck.begin(), deck.end());
        // Equal after sorting means that no card was lost, added or doubled.
        EXPECT_EQ(shuffled, deck) << GameCode(game);
    }
}

}  // namespace
}  // namespace cardroom
