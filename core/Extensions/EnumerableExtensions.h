#pragma once

#include <iterator>
#include <string>
#include <type_traits>
#include <vector>

namespace cardroom {

namespace EnumerableExtensions {

template <class Range>
using ElementOf = std::remove_cvref_t<decltype(*std::begin(std::declval<Range&>()))>;

namespace detail {
template <class Range, class Key, class Better>
ElementOf<Range> ArgBest(const Range& collection, Key&& key, Better better) {
    ElementOf<Range> best{};
    bool any = false;
    std::remove_cvref_t<decltype(key(best))> bestKey{};
    for (const auto& item : collection) {
        auto k = key(item);
        if (!any || better(k, bestKey)) {
            best = item;
            bestKey = std::move(k);
            any = true;
        }
    }
    return best;
}
}  // namespace detail

// The element with the greatest key, the first one on a tie; an empty collection gives a value-initialised
// element. Each key is computed once.
template <class Range, class Key>
ElementOf<Range> ArgMax(const Range& collection, Key&& key) {
    return detail::ArgBest(collection, key, [](const auto& a, const auto& b) { return b < a; });
}

// The element with the smallest key, the first one on a tie.
template <class Range, class Key>
ElementOf<Range> ArgMin(const Range& collection, Key&& key) {
    return detail::ArgBest(collection, key, [](const auto& a, const auto& b) { return a < b; });
}

// Fills the two lists anew, in collection order, with the elements for which the predicate holds and the
// rest.
template <class Range, class Predicate>
void Split(const Range& collection, Predicate&& predicate, std::vector<ElementOf<Range>>& trueItems,
           std::vector<ElementOf<Range>>& falseItems) {
    trueItems.clear();
    falseItems.clear();
    for (const auto& item : collection) (predicate(item) ? trueItems : falseItems).push_back(item);
}

// The object name of every element in order (of cards: their references). Elements are objects or
// pointers to objects with Name().
template <class Range>
std::vector<std::string> Names(const Range& collection) {
    std::vector<std::string> names;
    for (const auto& item : collection) {
        if constexpr (std::is_pointer_v<std::remove_cvref_t<decltype(item)>>)
            names.push_back(item->Name());
        else
            names.push_back(item.Name());
    }
    return names;
}

}  // namespace EnumerableExtensions

}  // namespace cardroom
