#pragma once

#include <string>

#include "Platform/Elements.h"

namespace cardroom {

// The visual states of a button, as its tint follows them.
enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

// The tint of a button's target picture in each state.
struct ColorBlock {
    Color NormalColor{1, 1, 1, 1};
    Color HighlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color PressedColor{0.78f, 0.78f, 0.78f, 1};
    Color SelectedColor{0.96f, 0.96f, 0.96f, 1};
    Color DisabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    const Color& For(SelectionState state) const;
};

// A button whose label shows whether it can be used. Disabled, only the label changes (to
// TextDisabledColor) and the picture keeps its tint; in every other state the label takes TextNormalColor
// and the picture is tinted for the state as on any button.
class MaterialButton : public Button {
public:
    explicit MaterialButton(std::string name = {});

    Image ButtonImage{"ButtonImage"};
    Text ButtonText{"ButtonText"};
    Color TextDisabledColor = Color::Grey();
    Color TextNormalColor = Color::White();
    ColorBlock Colors;

    // What the view reports as the pointer moves over, presses or leaves the button.
    void SetPointerState(SelectionState state);
    // Disabled while the button cannot be used, else the pointer's state.
    SelectionState CurrentState() const;
    // The element the last state change applied to: the label when disabled, else the picture.
    const SceneObject* TransitionTarget() const { return _target; }
    // Applies the current state again (after the colours were set on the screen).
    void Refresh() { DoStateTransition(CurrentState()); }

protected:
    void OnInteractableChanged() override;

private:
    void DoStateTransition(SelectionState state);

    SelectionState _pointerState = SelectionState::Normal;
    SceneObject* _target = &ButtonImage;
};

}  // namespace cardroom
