/*
 * Runs tables of cases through the subset sum, the grouping functions and Fibonacci. The subset
 * functions take the caller's array and sort it in place, so the loops hand them a copy and keep
 * the case itself for the failure message. Marks returned by SubsetSum belong to the sorted order,
 * not to the order the numbers came in.
 */
#include "Algorithms/Algorithms.h"

#include <gtest/gtest.h>

#include <limits>

namespace cardroom {
namespace {

using Groups = std::vector<std::vector<int>>;

// The expected marks follow one rule: going down from the largest number, a number is left out if
// the smaller ones can still make the sum. For 1, 2, 3, 4 and 5 the 4 is left out, since 2 + 3
// makes 5; the 3 is then needed, as 1 and 2 only reach 3, and so is the 2. No group gives nullopt,
// but a sum of 0 gives marks that are all false, because the empty group makes it.
TEST(Algorithms, SubsetSumSortsTheCallersArrayAndMarksTheGroupFoundFromTheLargestDown) {
    struct Case {
        std::vector<int> numbers;
        int sum;
        std::vector<int> sorted;
        std::optional<std::vector<bool>> marks;
    };
    const Case cases[] = {
        {{3, 1, 4, 2}, 5, {1, 2, 3, 4}, std::vector<bool>{false, true, true, false}},
        // 5 is made without the last 5, so the earlier one is taken.
        {{5, 5, 2, 3}, 10, {2, 3, 5, 5}, std::vector<bool>{true, true, true, false}},
        {{2, 2, 2, 4, 4, 4}, 6, {2, 2, 2, 4, 4, 4}, std::vector<bool>{true, true, true, false, false, false}},
        {{4, 4, 4}, 6, {4, 4, 4}, std::nullopt},
        {{7}, 7, {7}, std::vector<bool>{true}},
        {{}, 3, {}, std::nullopt},
        {{9, 8}, 0, {8, 9}, std::vector<bool>{false, false}},
        // Sums on both sides of 64, and numbers larger than the sum.
        {{40, 23, 1}, 63, {1, 23, 40}, std::vector<bool>{false, true, true}},
        {{64, 1}, 64, {1, 64}, std::vector<bool>{false, true}},
        {{50, 30, 20, 70}, 100, {20, 30, 50, 70}, std::vector<bool>{true, true, true, false}},
        {{70, 3}, 3, {3, 70}, std::vector<bool>{true, false}},
        {{60, 10}, 5, {10, 60}, std::nullopt},
    };
    for (const auto& c : cases) {
        std::vector<int> numbers = c.numbers;
        EXPECT_EQ(Algorithms::SubsetSum(numbers, c.sum), c.marks) << ::testing::PrintToString(c.numbers);
        // The array is sorted even when no group is found: 60, 10 with sum 5 comes back as 10, 60.
        EXPECT_EQ(numbers, c.sorted);
    }
}

// Each bad argument comes with a valid other one, so that neither check can stand in for the
// other.
TEST(Algorithms, SubsetSumRefusesNegativeInput) {
    std::vector<int> numbers{1, -2};
    EXPECT_THROW(Algorithms::SubsetSum(numbers, 3), std::invalid_argument);
    std::vector<int> positive{1, 2};
    EXPECT_THROW(Algorithms::SubsetSum(positive, -1), std::invalid_argument);
}

// Groups are taken one after another from what the earlier ones left: 1, 2, 3, 4 with sum 5 gives
// 2 + 3, then 1 + 4. An item left over, such as the 14 beside a group of 1, makes KPartitions
// false. A sum of 0 must give no groups at all, since an empty group uses nothing up and could be
// taken without end.
TEST(Algorithms, KSubsetsExtractsGreedyGroupsAndKPartitionsAsksWhetherTheyUseEveryItem) {
    struct Case {
        std::vector<int> items;
        int sum;
        Groups groups;
        bool partitions;
    };
    const Case cases[] = {
        {{3, 1, 4, 2}, 5, {{2, 3}, {1, 4}}, true},
        // A split of 2 + 4 three times exists, but the first group takes every Two.
        {{2, 2, 2, 4, 4, 4}, 6, {{2, 2, 2}}, false},
        {{5, 3}, 8, {{3, 5}}, true},
        {{5, 3, 6}, 8, {{3, 5}}, false},
        {{1, 14}, 1, {{1}}, false},
        {{11, 2}, 13, {{2, 11}}, true},
        {{7, 7, 7}, 7, {{7}, {7}, {7}}, true},
        {{9, 4}, 3, {}, false},
        {{6, 6}, 0, {}, false},
    };
    for (const auto& c : cases) {
        std::vector<int> items = c.items;
        EXPECT_EQ(Algorithms::KSubsets(items, c.sum), c.groups) << ::testing::PrintToString(c.items);
        EXPECT_TRUE(std::is_sorted(items.begin(), items.end()));
        // The first call has sorted the copy, so KPartitions gets the items afresh in their given
        // order.
        items = c.items;
        EXPECT_EQ(Algorithms::KPartitions(items, c.sum), c.partitions) << ::testing::PrintToString(c.items);
    }
}

// 1836311903 at 46 is the last Fibonacci number that fits 32 signed bits; the next, 2971215073, is
// above 2147483647, so from 47 on the result stays at that limit instead of overflowing.
TEST(Algorithms, FibonacciIsZeroBelowOneThenIteratesAndHoldsAtTheLargestInteger) {
    const std::pair<int, std::int32_t> cases[] = {{-3, 0},
                                                  {0, 0},
                                                  {1, 1},
                                                  {2, 1},
                                                  {3, 2},
                                                  {7, 13},
                                                  {8, 21},
                                                  {46, 1836311903},
                                                  {47, std::numeric_limits<std::int32_t>::max()},
                                                  {200, std::numeric_limits<std::int32_t>::max()}};
    for (auto [n, expected] : cases) EXPECT_EQ(Algorithms::Fibonacci(n), expected) << n;
}

}  // namespace
}  // namespace cardroom
