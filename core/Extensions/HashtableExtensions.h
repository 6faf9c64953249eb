#pragma once

#include "Extensions/EnumerableExtensions.h"
#include "Platform/PropertyTable.h"

namespace cardroom {

namespace HashtableExtensions {

// props[name of the stack] = the references of its cards in stack order: how a stack travels in the room.
template <class Stack>
void Add(PropertyTable& props, const Stack& stack) {
    props.Set(stack.Name(), EnumerableExtensions::Names(stack.Cards));
}

}  // namespace HashtableExtensions

}  // namespace cardroom
