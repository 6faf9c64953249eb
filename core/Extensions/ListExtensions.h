#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Utils/GRandom.h"
#include "Utils/SubtractiveRandom.h"

namespace cardroom {

namespace ListExtensions {

// The list's own lock, shared by everyone who locks the same list object. It is re-entrant, so a caller
// that already holds it may call the removals below.
std::recursive_mutex& SyncRoot(const void* list);

// Fisher-Yates from the end: while n > 1, k = rng.Next(n), n = n - 1, swap k and n.
template <class T>
void Shuffle(std::vector<T>& list, SubtractiveRandom& rng) {
    auto n = static_cast<std::int32_t>(list.size());
    while (n > 1) {
        const auto k = rng.Next(n);
        --n;
        using std::swap;
        swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
    }
}

// One element picked with GRandom; the list must not be empty.
template <class T>
const T& RandomOne(const std::vector<T>& list) {
    if (list.empty()) throw std::out_of_range("RandomOne of an empty list");
    return list[static_cast<std::size_t>(GRandom::Instance().Next(static_cast<std::int32_t>(list.size())))];
}

// Removes the element at index and returns it; an index outside the list is an out-of-range error and the
// list is left unchanged.
template <class T>
T RemoveAtAndReturn(std::vector<T>& list, std::ptrdiff_t index) {
    std::lock_guard guard(SyncRoot(&list));
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        throw std::out_of_range("index " + std::to_string(index) + " is outside a list of " +
                                std::to_string(list.size()));
    T item = std::move(list[static_cast<std::size_t>(index)]);
    list.erase(list.begin() + index);
    return item;
}

// Removes count elements from index on and returns them in their former order; a range outside the list is
// an out-of-range error and the list is left unchanged.
template <class T>
std::vector<T> RemoveRangeAndReturn(std::vector<T>& list, std::ptrdiff_t index, std::ptrdiff_t count) {
    std::lock_guard guard(SyncRoot(&list));
    if (index < 0 || count < 0 ||
        static_cast<std::size_t>(index) + static_cast<std::size_t>(count) > list.size())
        throw std::out_of_range("range " + std::to_string(index) + "+" + std::to_string(count) +
                                " is outside a list of " + std::to_string(list.size()));
    std::vector<T> removed(std::make_move_iterator(list.begin() + index),
                           std::make_move_iterator(list.begin() + index + count));
    list.erase(list.begin() + index, list.begin() + index + count);
    return removed;
}

}  // namespace ListExtensions

}  // namespace cardroom
