#pragma once

#include <functional>

#include "Platform/Behaviour.h"

namespace cardroom {

// A card or stack that reacts to a click while a Play state waits for this device's human.
class Clickable : public Behaviour {
public:
    using Behaviour::Behaviour;
    std::function<void()> OnClickCb;
    // Pointer click: calls OnClickCb if it is set.
    void OnPointerClick();
};

}  // namespace cardroom
