/*
 * Copies the values of core elements into item fields that QML reads, and sends the player's
 * actions back to the core. Values flow one way: RefreshElement reads the core object and Assign
 * stores each value along with its change signal. Actions run inside Intent and do not write the
 * item's fields themselves, so what the view shows changes by a refresh. Both directions look the
 * core object up again and do nothing when it is not there.
 */
#include "ElementItems.h"

#include "App/QtText.h"

namespace cardroom {

namespace {

QColor ToQColor(const Color& c) {
    return QColor::fromRgbF(c.r, c.g, c.b, c.a);
}

}  // namespace

TextItem::TextItem(Text& text, SceneBridge& bridge) : SceneItem(text, bridge) {
    // Called here because a virtual call from the base constructor would not reach this class's
    // override; without it the item would start with its default values.
    RefreshElement();
}

void TextItem::RefreshElement() {
    if (auto* t = As<Text>()) {
        Assign(this, _text, FromUtf8(t->Value()), &TextItem::textChanged);
        Assign(this, _color, ToQColor(t->Color()), &TextItem::colorChanged);
    }
}

ImageItem::ImageItem(Image& image, SceneBridge& bridge) : SceneItem(image, bridge) {
    RefreshElement();
}

void ImageItem::RefreshElement() {
    if (auto* i = As<Image>()) {
        Assign(this, _sprite, FromUtf8(i->Sprite()), &ImageItem::spriteChanged);
        Assign(this, _color, ToQColor(i->Color()), &ImageItem::colorChanged);
        Assign(this, _fillAmount, static_cast<qreal>(i->FillAmount()), &ImageItem::fillAmountChanged);
    }
}

ButtonItem::ButtonItem(Button& button, SceneBridge& bridge) : SceneItem(button, bridge) {
    RefreshElement();
}

void ButtonItem::RefreshElement() {
    if (auto* b = As<Button>())
        Assign(this, _interactable, b->Interactable(), &ButtonItem::interactableChanged);
}

void ButtonItem::click() {
    // The object is looked up inside the action, when it runs, and not when it is wrapped.
    Intent([this] {
        if (auto* b = As<Button>()) b->Click();
    });
}

ToggleItem::ToggleItem(Toggle& toggle, SceneBridge& bridge) : SceneItem(toggle, bridge) {
    RefreshElement();
}

void ToggleItem::RefreshElement() {
    if (auto* t = As<Toggle>()) {
        Assign(this, _isOn, t->IsOn(), &ToggleItem::isOnChanged);
        Assign(this, _interactable, t->Interactable(), &ToggleItem::interactableChanged);
    }
}

void ToggleItem::click() {
    Intent([this] {
        if (auto* t = As<Toggle>()) t->Click();
    });
}

InputFieldItem::InputFieldItem(InputField& field, SceneBridge& bridge) : SceneItem(field, bridge) {
    RefreshElement();
}

void InputFieldItem::RefreshElement() {
    if (auto* f = As<InputField>()) {
        Assign(this, _text, FromUtf8(f->Value()), &InputFieldItem::textChanged);
        Assign(this, _characterLimit, f->CharacterLimit(), &InputFieldItem::characterLimitChanged);
        Assign(this, _focused, f->IsFocused(), &InputFieldItem::focusedChanged);
    }
}

void InputFieldItem::focus() {
    Intent([this] {
        // A field that already has the cursor is left alone, so a view that follows `focused` and
        // reports back does not activate it a second time.
        if (auto* f = As<InputField>(); f && !f->IsFocused()) f->ActivateInputField();
    });
}

// The text is captured by value, so the action does not depend on the caller's string.
void InputFieldItem::setText(const QString& text) {
    Intent([this, text] {
        if (auto* f = As<InputField>()) f->SetText(text.toStdString());
    });
    // The core may have cut the text: a field that shows more than the core keeps is told again.
    if (text != _text) emit textChanged();
}

void InputFieldItem::endEdit() {
    Intent([this] {
        if (auto* f = As<InputField>()) f->EndEdit();
    });
}

DropdownItem::DropdownItem(Dropdown& dropdown, SceneBridge& bridge) : SceneItem(dropdown, bridge) {
    RefreshElement();
}

void DropdownItem::RefreshElement() {
    if (auto* d = As<Dropdown>()) {
        QStringList options;
        for (const auto& option : d->Options()) options.push_back(FromUtf8(option));
        // The options go before the value, so the list is already the new one when the index into
        // it is assigned.
        Assign(this, _options, options, &DropdownItem::optionsChanged);
        Assign(this, _value, d->Value(), &DropdownItem::valueChanged);
    }
}

void DropdownItem::select(int index) {
    Intent([this, index] {
        if (auto* d = As<Dropdown>()) d->SetValue(index);
    });
}

}  // namespace cardroom
