/*
 * Recolours a button's label or picture as its state changes. Pointer reports and changes of
 * interactability both lead to Refresh, which works out the current state and applies it.
 */
#include "UI/MaterialButton.h"

namespace cardroom {

const Color& ColorBlock::For(SelectionState state) const {
    switch (state) {
        case SelectionState::Highlighted:
            return HighlightedColor;
        case SelectionState::Pressed:
            return PressedColor;
        case SelectionState::Selected:
            return SelectedColor;
        case SelectionState::Disabled:
            return DisabledColor;
        case SelectionState::Normal:
            break;
    }
    return NormalColor;
}

MaterialButton::MaterialButton(std::string name) : Button(std::move(name)) {
    ButtonImage.SetParent(this);
    ButtonText.SetParent(this);
    Refresh();
}

void MaterialButton::SetPointerState(SelectionState state) {
    // Disabled comes from Interactable() alone and is never stored. A pointer state reported while
    // the button is disabled is kept, and shows once the button is usable again.
    if (state == SelectionState::Disabled) return;
    _pointerState = state;
    Refresh();
}

SelectionState MaterialButton::CurrentState() const {
    return Interactable() ? _pointerState : SelectionState::Disabled;
}

void MaterialButton::OnInteractableChanged() {
    Refresh();
}

void MaterialButton::DoStateTransition(SelectionState state) {
    if (state == SelectionState::Disabled) {
        _target = &ButtonText;
        ButtonText.SetColor(TextDisabledColor);
        return;
    }
    // The disabled branch leaves the label recoloured, so its normal colour is put back here.
    ButtonText.SetColor(TextNormalColor);
    _target = &ButtonImage;
    ButtonImage.SetColor(Colors.For(state));
}

}  // namespace cardroom
