#include "Extensions/ListExtensions.h"

#include <array>
#include <functional>

namespace cardroom::ListExtensions {

std::recursive_mutex& SyncRoot(const void* list) {
    // A fixed set of locks picked by address: the same list always gets the same lock, and lists need not
    // carry a mutex of their own. Two lists may share a lock; that only serialises them.
    static std::array<std::recursive_mutex, 64> locks;
    return locks[std::hash<const void*>{}(list) % locks.size()];
}

}  // namespace cardroom::ListExtensions
