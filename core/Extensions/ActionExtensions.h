#pragma once

#include <utility>

namespace cardroom {

namespace ActionExtensions {

// Calls the handler if it is set. It calls a copy, so a handler that destroys its own holder (a card's
// click removes the card's affordances) runs to its end safely.
template <class Handler, class... Args>
void SafeInvoke(const Handler& handler, Args&&... args) {
    if (!handler) return;
    Handler call = handler;
    call(std::forward<Args>(args)...);
}

}  // namespace ActionExtensions

}  // namespace cardroom
