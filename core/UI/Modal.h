#pragma once

#include <string>

#include "Platform/Scene.h"

namespace cardroom {

// An overlay: alert, confirmation, loading panel or popup. It is made hidden; Show places it on the
// screen's canvas beneath the overlays already shown, and shows it.
class Modal : public SceneObject {
public:
    explicit Modal(std::string name = {});

    virtual void Show();
    virtual void Hide();
    bool IsShown() const { return ActiveInHierarchy(); }
};

}  // namespace cardroom
