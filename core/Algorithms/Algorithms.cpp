#include "Algorithms/Algorithms.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

namespace cardroom {

namespace {

// T[i][j]: whether i can be made from the first j numbers.
std::vector<std::vector<bool>> SumTable(const std::vector<int>& numbers, int sum) {
    const std::size_t n = numbers.size();
    std::vector<std::vector<bool>> table(static_cast<std::size_t>(sum) + 1, std::vector<bool>(n + 1, false));
    for (std::size_t j = 0; j <= n; ++j) table[0][j] = true;
    for (int i = 1; i <= sum; ++i) {
        auto& row = table[static_cast<std::size_t>(i)];
        for (std::size_t j = 1; j <= n; ++j) {
            row[j] = row[j - 1];
            if (i >= numbers[j - 1])
                row[j] = row[j] || table[static_cast<std::size_t>(i - numbers[j - 1])][j - 1];
        }
    }
    return table;
}

// The same table for a sum that fits a 64-bit word, one word per column (bit i: i can be made): the
// computer players' searches ask this thousands of times a move, and the rows of the general table cost
// an allocation each.
bool SmallSumTable(const std::vector<int>& numbers, int sum, std::vector<std::uint64_t>& columns) {
    if (sum >= 64) return false;
    const std::uint64_t within = sum == 63 ? ~std::uint64_t{0} : (std::uint64_t{1} << (sum + 1)) - 1;
    columns.assign(numbers.size() + 1, 1);
    for (std::size_t j = 1; j <= numbers.size(); ++j) {
        const int number = numbers[j - 1];
        columns[j] = columns[j - 1] | (number <= sum ? (columns[j - 1] << number) & within : 0);
    }
    return true;
}

}  // namespace

std::optional<std::vector<bool>> Algorithms::SubsetSum(std::vector<int>& numbers, int sum) {
    if (sum < 0) throw std::invalid_argument("subset sum of " + std::to_string(sum));
    if (std::any_of(numbers.begin(), numbers.end(), [](int v) { return v < 0; }))
        throw std::invalid_argument("subset sum over a negative number");
    std::sort(numbers.begin(), numbers.end());
    const std::size_t n = numbers.size();
    std::vector<std::uint64_t> columns;
    std::vector<std::vector<bool>> table;
    const bool small = SmallSumTable(numbers, sum, columns);
    if (!small) table = SumTable(numbers, sum);
    const auto makes = [&](int i, std::size_t j) {
        return small ? ((columns[j] >> i) & 1) != 0
                     : static_cast<bool>(table[static_cast<std::size_t>(i)][j]);
    };
    if (!makes(sum, n)) return std::nullopt;
    std::vector<bool> marked(n, false);
    int s = sum;
    for (std::size_t j = n; j >= 1; --j) {
        if (!makes(s, j - 1)) {
            marked[j - 1] = true;
            s -= numbers[j - 1];
        }
    }
    return marked;
}

std::vector<std::vector<int>> Algorithms::KSubsets(std::vector<int>& items, int sum) {
    std::vector<std::vector<int>> groups;
    std::vector<int> rest;
    std::vector<int>* current = &items;  // the first search sorts the caller's array, later ones the rests
    for (;;) {
        auto marks = SubsetSum(*current, sum);
        if (!marks) return groups;
        std::vector<int> chosen, unchosen;
        for (std::size_t i = 0; i < current->size(); ++i)
            ((*marks)[i] ? chosen : unchosen).push_back((*current)[i]);
        // Only a sum of 0 chooses nothing; extracting empty groups would never end.
        if (chosen.empty()) return groups;
        groups.push_back(std::move(chosen));
        rest = std::move(unchosen);
        current = &rest;
    }
}

bool Algorithms::KPartitions(std::vector<int>& items, int sum) {
    const auto groups = KSubsets(items, sum);
    std::size_t used = 0;
    for (const auto& group : groups) used += group.size();
    return used == items.size();
}

std::int32_t Algorithms::Fibonacci(int n) {
    if (n <= 0) return 0;
    std::int64_t previous = 0, current = 1;
    constexpr std::int64_t max = std::numeric_limits<std::int32_t>::max();
    for (int i = 1; i < n && current < max; ++i) {
        const std::int64_t next = previous + current;
        previous = current;
        current = std::min(next, max);
    }
    return static_cast<std::int32_t>(current);
}

}  // namespace cardroom
