#pragma once

#include "Utils/BackKeyBehaviour.h"

namespace cardroom {

// Quits the application when the back key goes down while its screen object is on screen and no closable
// panel is open (that panel takes the press).
class QuitOnEscapeOrBack final : public BackKeyBehaviour {
public:
    explicit QuitOnEscapeOrBack(SceneObject& screen);

protected:
    void BackKeyDown() override;
};

}  // namespace cardroom
