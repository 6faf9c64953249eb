#pragma once

#include <string>

#include "Platform/Elements.h"

namespace cardroom {

// A picture that fills itself round and round while it is shown: one full turn takes Time seconds, then
// it starts again from empty.
class Spinner : public Image {
public:
    explicit Spinner(std::string name = {}, double time = 1);

    double Time;

protected:
    void OnActivated() override;

private:
    FrameTask Spin();
};

}  // namespace cardroom
