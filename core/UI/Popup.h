#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "Platform/Elements.h"
#include "UI/Modal.h"

namespace cardroom {

// A self-closing notice. Each one is a new copy of the "Popup" template; popups shown together stand one
// below the other, and each destroys itself when its time is up.
class Popup : public Modal {
public:
    static constexpr std::string_view ResourceName = "Popup";
    static constexpr double DefaultVisibleTime = 3;
    // The gap between popups shown together.
    static constexpr double Spacing = 10;
    // The size of a popup made without a template's own: one line of text. The view draws a popup's
    // height as one line too, and scales the core's offsets by it.
    static constexpr Vec2 DefaultSize{400, 40};

    Popup();

    // A new popup below those shown; none when there is no popup template. The scene owns it until it goes.
    static Popup* ShowNew(std::string text, double visibleTime = DefaultVisibleTime,
                          std::function<void()> callback = nullptr);
    // Shows `text` for `visibleTime` seconds, then runs the callback if one is given and destroys the popup.
    void Show(std::string text, double visibleTime, std::function<void()> callback);

    Text Label{"Label"};
    cardroom::Button Button{"Button"};
    Text ButtonText{"ButtonText"};

private:
    FrameTask CloseLater(double visibleTime, std::function<void()> callback);
};

}  // namespace cardroom
