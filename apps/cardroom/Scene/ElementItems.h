/*
 * Declares the QML-facing mirrors of the core's elements, one class for each kind. Each keeps its
 * own copy of the element's values, so a property read costs no trip to the core and still answers
 * when the core object has gone. The constructor fills the copies, RefreshElement renews them, and
 * a notify signal for each property lets QML bindings follow.
 */
#pragma once

#include <QColor>
#include <QStringList>

#include "Platform/Elements.h"
#include "SceneItem.h"

namespace cardroom {

// The element kinds of the core's scene as QML sees them: their values read-only, and the player's actions
// as invokable intents that go to the core object (which decides what they do).

class TextItem final : public SceneItem {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("scene items mirror the core's scene objects")
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(QColor color READ color NOTIFY colorChanged)
public:
    TextItem(Text& text, SceneBridge& bridge);
    QString text() const { return _text; }
    QColor color() const { return _color; }
signals:
    // A binding in QML re-evaluates only on these signals, so a field changed without its signal
    // would leave the view with the old value.
    void textChanged();
    void colorChanged();

protected:
    // Without a core object this leaves the last values in place, so an item on its way out does
    // not go blank.
    void RefreshElement() override;

private:
    QString _text;
    QColor _color;
};

// The sprite is passed on as text, and finding a picture for it is left to the view.
class ImageItem final : public SceneItem {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("scene items mirror the core's scene objects")
    Q_PROPERTY(QString sprite READ sprite NOTIFY spriteChanged)
    Q_PROPERTY(QColor color READ color NOTIFY colorChanged)
    Q_PROPERTY(qreal fillAmount READ fillAmount NOTIFY fillAmountChanged)
public:
    ImageItem(Image& image, SceneBridge& bridge);
    QString sprite() const { return _sprite; }
    QColor color() const { return _color; }
    qreal fillAmount() const { return _fillAmount; }
signals:
    void spriteChanged();
    void colorChanged();
    void fillAmountChanged();

protected:
    void RefreshElement() override;

private:
    QString _sprite;
    QColor _color;
    // Starts at 1 so that an image counts as whole until the core's own amount has been read.
    qreal _fillAmount = 1;
};

class ButtonItem final : public SceneItem {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("scene items mirror the core's scene objects")
    Q_PROPERTY(bool interactable READ interactable NOTIFY interactableChanged)
public:
    ButtonItem(Button& button, SceneBridge& bridge);
    bool interactable() const { return _interactable; }
    // Sent on whatever `interactable` says; the item does not check it, so the core has the last
    // word.
    Q_INVOKABLE void click();
signals:
    void interactableChanged();

protected:
    void RefreshElement() override;

private:
    bool _interactable = true;
};

class ToggleItem final : public SceneItem {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("scene items mirror the core's scene objects")
    Q_PROPERTY(bool isOn READ isOn NOTIFY isOnChanged)
    Q_PROPERTY(bool interactable READ interactable NOTIFY interactableChanged)
public:
    ToggleItem(Toggle& toggle, SceneBridge& bridge);
    bool isOn() const { return _isOn; }
    bool interactable() const { return _interactable; }
    // Does not flip `isOn` here. The core may refuse the click or change other toggles with it,
    // and the new state comes back through a refresh.
    Q_INVOKABLE void click();
signals:
    void isOnChanged();
    void interactableChanged();

protected:
    void RefreshElement() override;

private:
    bool _isOn = false;
    bool _interactable = true;
};

// Text travels both ways here: typing goes out through setText, and the core's version returns
// through `text`. The view should treat its own content as provisional until then.
class InputFieldItem final : public SceneItem {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("scene items mirror the core's scene objects")
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(int characterLimit READ characterLimit NOTIFY characterLimitChanged)
    Q_PROPERTY(bool focused READ focused NOTIFY focusedChanged)
public:
    InputFieldItem(InputField& field, SceneBridge& bridge);
    QString text() const { return _text; }
    int characterLimit() const { return _characterLimit; }
    // Whether the core has the text cursor in this field; the view's field follows it.
    bool focused() const { return _focused; }
    // The player put the cursor into the field.
    Q_INVOKABLE void focus();
    // The player typed: the core cuts the text to its limit and tells its listeners.
    Q_INVOKABLE void setText(const QString& text);
    // The player left the field or pressed enter.
    Q_INVOKABLE void endEdit();
signals:
    void textChanged();
    void characterLimitChanged();
    void focusedChanged();

protected:
    void RefreshElement() override;

private:
    QString _text;
    // The core's number is passed on as it is; the item itself does not cut text by it.
    int _characterLimit = 0;
    bool _focused = false;
};

class DropdownItem final : public SceneItem {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("scene items mirror the core's scene objects")
    Q_PROPERTY(QStringList options READ options NOTIFY optionsChanged)
    Q_PROPERTY(int value READ value NOTIFY valueChanged)
public:
    DropdownItem(Dropdown& dropdown, SceneBridge& bridge);
    QStringList options() const { return _options; }
    int value() const { return _value; }
    // The index is not checked against `options` here; it goes to the core as given, and `value`
    // shows what the core made of it.
    Q_INVOKABLE void select(int index);
signals:
    void optionsChanged();
    void valueChanged();

protected:
    void RefreshElement() override;

private:
    QStringList _options;
    int _value = 0;
};

}  // namespace cardroom
