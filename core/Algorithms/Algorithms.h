#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace cardroom {

// The combinatorial helpers of the fishing game's capture check and computer player. Every device must
// accept and choose the same captures, so these are deliberately greedy and deterministic rather than
// exhaustive: a split the greedy extraction misses is refused everywhere alike.
struct Algorithms {
    // Sorts `numbers` ascending in place and marks, in that sorted order, one group that adds up to `sum`, or
    // gives none. Backtracking from the largest number takes a number only when the rest of the sum cannot
    // be made from the numbers before it. A negative number or sum is a caller's bug (invalid_argument).
    static std::optional<std::vector<bool>> SubsetSum(std::vector<int>& numbers, int sum);
    // Extracts groups of `sum` one after another with SubsetSum, each from what the groups before left
    // over, until none is left to make; `items` is sorted in place. Each group is in ascending order.
    static std::vector<std::vector<int>> KSubsets(std::vector<int>& items, int sum);
    // Whether the groups of KSubsets use up every item (a greedy split, not an exhaustive one); `items` is
    // sorted in place.
    static bool KPartitions(std::vector<int>& items, int sum);
    // 0 for n <= 0, then 1, 1, 2, 3, 5 ...; held at the largest 32-bit value where the sequence outgrows it.
    static std::int32_t Fibonacci(int n);
};

}  // namespace cardroom
