/*
 * Passes a pointer click on to whichever callback is currently set.
 */
#include "Cards/Clickable.h"

#include "Extensions/ActionExtensions.h"

namespace cardroom {

void Clickable::OnPointerClick() {
    ActionExtensions::SafeInvoke(OnClickCb);
}

}  // namespace cardroom
