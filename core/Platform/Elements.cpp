/*
 * Implements the state changes of the interface elements. Setters return early when nothing
 * changes; otherwise they store the value and announce the change. Value events are separate: the
 * WithoutNotify setters skip OnValueChanged but still announce the change.
 */
#include "Platform/Elements.h"

#include <algorithm>

#include "Platform/DeviceContext.h"
#include "Utils/TextCase.h"

namespace cardroom {

void Text::SetText(std::string text) {
    if (_text == text) return;
    _text = std::move(text);
    NotifyChanged();
}

void Text::SetColor(const cardroom::Color& color) {
    if (_color == color) return;
    _color = color;
    NotifyChanged();
}

void Image::SetSprite(std::string sprite) {
    if (_sprite == sprite) return;
    _sprite = std::move(sprite);
    NotifyChanged();
}

void Image::SetColor(const cardroom::Color& color) {
    if (_color == color) return;
    _color = color;
    NotifyChanged();
}

void CanvasGroup::SetBlocksRaycasts(bool blocks) {
    if (_blocksRaycasts == blocks) return;
    _blocksRaycasts = blocks;
    Object().Changed.Emit();
}

void Image::SetFillAmount(double fill) {
    // Clamped before the comparison, so 1.4 on a full image counts as no change.
    fill = std::clamp(fill, 0.0, 1.0);
    if (_fill == fill) return;
    _fill = fill;
    NotifyChanged();
}

void Button::SetInteractable(bool interactable) {
    if (_interactable == interactable) return;
    _interactable = interactable;
    OnInteractableChanged();
    NotifyChanged();
}

void Button::Click() {
    if (_interactable && ActiveInHierarchy()) OnClick.Emit();
}

Toggle::~Toggle() {
    // Leaving the group takes this pointer off its list, which would otherwise dangle.
    SetGroup(nullptr);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    if (_isOn == on) return;
    _isOn = on;
    NotifyChanged();
}

void Toggle::SetIsOn(bool on) {
    if (_isOn == on) return;
    // Stored before the others are switched off, and switching off never enters the group loop, so
    // the calls go one level deep. With A on, turning B on emits A's false first, then B's true.
    SetIsOnWithoutNotify(on);
    if (on && _group)
        for (Toggle* other : _group->_toggles)
            if (other != this) other->SetIsOn(false);
    OnValueChanged.Emit(on);
}

void Toggle::SetInteractable(bool interactable) {
    if (_interactable == interactable) return;
    _interactable = interactable;
    NotifyChanged();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (_group) std::erase(_group->_toggles, this);
    _group = group;
    if (_group) _group->_toggles.push_back(this);
}

void Toggle::Click() {
    if (!_interactable || !ActiveInHierarchy()) return;
    // A click cannot switch off the group's active toggle; another one has to be chosen.
    if (_group && _isOn) return;
    SetIsOn(!_isOn);
}

ToggleGroup::~ToggleGroup() {
    // Walks a copy because SetGroup erases from the list.
    for (Toggle* t : std::vector<Toggle*>(_toggles)) t->SetGroup(nullptr);
}

std::string InputField::Limited(std::string text) const {
    if (_characterLimit > 0) return Utf8Left(text, static_cast<std::size_t>(_characterLimit));
    return text;
}

void InputField::SetTextWithoutNotify(std::string text) {
    text = Limited(std::move(text));
    if (_text == text) return;
    _text = std::move(text);
    NotifyChanged();
}

void InputField::SetText(std::string text) {
    // The limited text is compared, so input that is cut back to the current text raises no event.
    text = Limited(std::move(text));
    if (_text == text) return;
    SetTextWithoutNotify(std::move(text));
    OnValueChanged.Emit(_text);
}

void InputField::SetCharacterLimit(int limit) {
    // Zero means no limit, and negative limits become zero. The present text is then cut to fit,
    // without OnValueChanged.
    _characterLimit = std::max(0, limit);
    SetTextWithoutNotify(_text);
}

void InputField::SetFocused(bool focused) {
    if (_focused == focused) return;
    _focused = focused;
    NotifyChanged();
}

void InputField::ActivateInputField() {
    for (InputField* other : Device().Scene().FindObjectsOfType<InputField>())
        if (other != this) other->SetFocused(false);
    SetFocused(true);
}

void InputField::EndEdit() {
    SetFocused(false);
    OnEndEdit.Emit(_text);
}

void Dropdown::SetOptions(std::vector<std::string> options) {
    _options = std::move(options);
    // Keeps the selection inside the new list: 4 with three options becomes 2, and an empty list
    // gives 0. OnValueChanged is not emitted.
    _value = std::clamp(_value, 0, std::max(0, static_cast<int>(_options.size()) - 1));
    ShowSelectedOption();
    NotifyChanged();
}

void Dropdown::SetValueWithoutNotify(int value) {
    value = std::clamp(value, 0, std::max(0, static_cast<int>(_options.size()) - 1));
    // Returning here also leaves a caption set through SetCaptionText in place.
    if (_value == value) return;
    _value = value;
    ShowSelectedOption();
    NotifyChanged();
}

void Dropdown::SetCaptionText(std::string caption) {
    if (_caption == caption) return;
    _caption = std::move(caption);
    NotifyChanged();
}

void Dropdown::ShowSelectedOption() {
    _caption = _options.empty() ? std::string() : _options[static_cast<std::size_t>(_value)];
}

void Dropdown::SetValue(int value) {
    const int before = _value;
    SetValueWithoutNotify(value);
    // Compares the clamped result: with three options and 2 selected, asking for 9 emits nothing.
    if (_value != before) OnValueChanged.Emit(_value);
}

}  // namespace cardroom
