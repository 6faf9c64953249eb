#pragma once

#include <string>
#include <vector>

#include "Platform/Scene.h"
#include "Platform/Signal.h"

namespace cardroom {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Grey() { return {0.5f, 0.5f, 0.5f, 1}; }
};

// The element kinds the logic touches. Each keeps only what the logic reads or writes; the view binds to
// them by object name and draws them in its own style.

// The root of a screen's drawing. Overlays shown on a screen go under the first canvas active in the scene.
class Canvas : public SceneObject {
public:
    using SceneObject::SceneObject;
};

// A label.
class Text : public SceneObject {
public:
    using SceneObject::SceneObject;
    const std::string& Value() const { return _text; }
    void SetText(std::string text);
    const cardroom::Color& Color() const { return _color; }
    void SetColor(const cardroom::Color& color);

private:
    std::string _text;
    cardroom::Color _color;
};

// A picture from the catalogue, tinted, optionally drawn only in part (radial or bar fill from 0 to 1).
class Image : public SceneObject {
public:
    using SceneObject::SceneObject;
    const std::string& Sprite() const { return _sprite; }
    void SetSprite(std::string sprite);
    const cardroom::Color& Color() const { return _color; }
    void SetColor(const cardroom::Color& color);
    double FillAmount() const { return _fill; }
    void SetFillAmount(double fill);

private:
    std::string _sprite;
    cardroom::Color _color;
    double _fill = 1;
};

// Whether pointer hits stop at its object (and the object's children) or pass through to what lies below.
class CanvasGroup : public Behaviour {
public:
    using Behaviour::Behaviour;
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks);

private:
    bool _blocksRaycasts = true;
};

// A button; a click counts only while it is interactable and active in the scene.
class Button : public SceneObject {
public:
    using SceneObject::SceneObject;
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    // What the view calls when the player clicks it.
    void Click();
    Signal<> OnClick;

protected:
    virtual void OnInteractableChanged() {}

private:
    bool _interactable = true;
};

class ToggleGroup;

// An on/off switch, optionally one of a group in which at most one is on.
class Toggle : public SceneObject {
public:
    using SceneObject::SceneObject;
    ~Toggle() override;
    bool IsOn() const { return _isOn; }
    // Sets the state and tells the listeners when it changed.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    void SetGroup(ToggleGroup* group);
    // What the view calls when the player flips it (a toggle in a group cannot be switched off by a click).
    void Click();
    Signal<bool> OnValueChanged;

private:
    bool _isOn = false;
    bool _interactable = true;
    ToggleGroup* _group = nullptr;
};

class ToggleGroup : public SceneObject {
public:
    using SceneObject::SceneObject;
    ~ToggleGroup() override;
    const std::vector<Toggle*>& Toggles() const { return _toggles; }

private:
    friend class Toggle;
    std::vector<Toggle*> _toggles;
};

// A one-line text entry.
class InputField : public SceneObject {
public:
    using SceneObject::SceneObject;
    const std::string& Value() const { return _text; }
    // Sets the text, cut to the character limit (in UTF-8 characters), and tells OnValueChanged.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    int CharacterLimit() const { return _characterLimit; }
    void SetCharacterLimit(int limit);  // 0: no limit
    // Whether the text cursor is in this field. The logic puts it there; the view follows and reports when
    // the player leaves the field (EndEdit).
    bool IsFocused() const { return _focused; }
    // Puts the cursor into this field and out of every other field of the device.
    void ActivateInputField();
    // What the view calls when the player leaves the field or presses enter.
    void EndEdit();
    Signal<const std::string&> OnValueChanged;
    Signal<const std::string&> OnEndEdit;

private:
    std::string Limited(std::string text) const;
    void SetFocused(bool focused);
    std::string _text;
    int _characterLimit = 0;
    bool _focused = false;
};

// A choice among texts. The caption shows the selected option's text until someone sets another one; a new
// selection or option list shows the option's text again.
class Dropdown : public SceneObject {
public:
    using SceneObject::SceneObject;
    const std::vector<std::string>& Options() const { return _options; }
    void SetOptions(std::vector<std::string> options);
    int Value() const { return _value; }
    // Selects an option (clamped to the list) and tells the listeners when it changed.
    void SetValue(int value);
    void SetValueWithoutNotify(int value);
    const std::string& CaptionText() const { return _caption; }
    void SetCaptionText(std::string caption);
    Signal<int> OnValueChanged;

private:
    void ShowSelectedOption();
    std::vector<std::string> _options;
    int _value = 0;
    std::string _caption;
};

}  // namespace cardroom
