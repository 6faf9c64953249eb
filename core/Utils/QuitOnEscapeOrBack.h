#pragma once

#include "Utils/BackKeyBehaviour.h"

namespace cardroom {

// Quits the application when the back key goes down while its screen object is on screen and no panel has
// used the press.
class QuitOnEscapeOrBack final : public BackKeyBehaviour {
public:
    explicit QuitOnEscapeOrBack(SceneObject& screen);

protected:
    void BackKeyDown() override;
};

}  // namespace cardroom
