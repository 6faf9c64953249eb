#pragma once

#include <string>

#include "Platform/Elements.h"

namespace cardroom {

// Shows how many cards lie anywhere below its object (a stack's count next to the deck): after every frame,
// the number, or the empty text when there is none. Cards in flight are under the canvas and not counted.
// It shows the empty text while it is not on screen.
class CardStackCount : public SceneObject {
public:
    explicit CardStackCount(std::string name = "CardStackCount");
    ~CardStackCount() override;

    cardroom::Text CountText{"CountText"};

    void UpdateDeckCountIndicator();

private:
    void ActiveChanged(bool active);
    FrameTask CountAfterEveryFrame();
};

}  // namespace cardroom
