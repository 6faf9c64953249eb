#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include "Platform/DeviceContext.h"
#include "Platform/Scene.h"

class QAbstractItemModel;

namespace cardroom {

class SceneBridge;
class SceneChildren;
class TablePlace;

// What QML sees of one object of the core's scene: its name, whether it is active, where it sits among its
// parent's children and its transform, all read-only. The values change once per frame at most, when the
// bridge shows what the frame changed. `alive` turns false when the core destroys the object; the item is
// deleted soon after.
class SceneItem : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("scene items mirror the core's scene objects")
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    // Which of the core classes the view tells apart the object is: which look draws it.
    Q_PROPERTY(cardroom::SceneItem::Kind kind READ kind CONSTANT)
    // The core class's name, for names of views that tell objects apart (never to compare kinds by).
    Q_PROPERTY(QString typeName READ typeName CONSTANT)
    Q_PROPERTY(bool activeSelf READ activeSelf NOTIFY activeSelfChanged)
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)
    Q_PROPERTY(bool alive READ alive NOTIFY aliveChanged)
    Q_PROPERTY(cardroom::SceneItem* parentItem READ parentItem NOTIFY parentItemChanged)
    // The QML place that draws the parent's object (a card lies in the place of its stack or slot), or null;
    // it changes with the parent, with the places and with the objects of the scene.
    Q_PROPERTY(cardroom::TablePlace* parentPlace READ parentPlace NOTIFY parentPlaceChanged)
    Q_MOC_INCLUDE("Scene/QtCardLayout.h")
    Q_PROPERTY(int siblingIndex READ siblingIndex NOTIFY siblingIndexChanged)
    Q_PROPERTY(QPointF position READ position NOTIFY transformChanged)
    Q_PROPERTY(qreal rotation READ rotation NOTIFY transformChanged)
    Q_PROPERTY(QPointF scale READ scale NOTIFY transformChanged)
    Q_PROPERTY(QSizeF size READ size NOTIFY transformChanged)
    Q_PROPERTY(QAbstractItemModel* childItems READ childItems CONSTANT)

public:
    // The core classes the view draws in looks of their own, each named as its class is (without its
    // namespace: every game's controller is a Game); every other class is Other. A class renamed in the
    // core without its name here becomes Other, which the QML contract test finds.
    enum class Kind {
        Other,
        Card,
        CardStack,
        Player,
        Game,
        Image,
        Text,
        TranslatedLabel,
        AlertDialog,
        ConfirmDialog,
        LoadingPanel,
        Popup,
    };
    Q_ENUM(Kind)

    // The kind of a core object.
    static Kind KindOf(const SceneObject& object);

    SceneItem(SceneObject& object, SceneBridge& bridge);
    ~SceneItem() override;

    // The object shown; null once the core destroyed it.
    SceneObject* Object() const { return _object; }

    QString name() const { return _name; }
    Kind kind() const { return _kind; }
    QString typeName() const { return _typeName; }
    bool activeSelf() const { return _activeSelf; }
    bool active() const { return _active; }
    bool alive() const { return _object != nullptr; }
    SceneItem* parentItem() const;
    TablePlace* parentPlace() const;
    int siblingIndex() const { return _siblingIndex; }
    QPointF position() const { return _position; }
    qreal rotation() const { return _rotation; }
    QPointF scale() const { return _scale; }
    QSizeF size() const { return _size; }
    // The object's children in their sibling order, as a list model (role "item").
    QAbstractItemModel* childItems();

    // The first descendant with that name, depth first; null when there is none.
    Q_INVOKABLE cardroom::SceneItem* child(const QString& name);
    // The first child of that kind, or null.
    Q_INVOKABLE cardroom::SceneItem* childOfKind(cardroom::SceneItem::Kind kind);

    // The pointer's gestures on this object, handed to the core: the nearest Clickable, Draggable or
    // Droppable from the object up through its parents decides what they do.
    Q_INVOKABLE void pointerClick();
    // The item whose object took the drag, or null when nothing did; the view drags that one.
    Q_INVOKABLE cardroom::SceneItem* beginDrag();
    // The pointer's place in the canvas's space.
    Q_INVOKABLE void dragTo(QPointF point);
    // The drag ends over `target` (null: over nothing); the drop reaches the target before the drag ends.
    Q_INVOKABLE void endDrag(cardroom::SceneItem* target);

    // Reads the object again and tells what changed. Returns whether its own active flag or its parent
    // changed, which may change `active` of every descendant.
    bool Refresh();
    // `active` alone, after an ancestor changed.
    void RefreshActive();
    // The core destroyed the object.
    void Forget();
    SceneChildren* ChildrenModel() const { return _children; }

signals:
    void nameChanged();
    void activeSelfChanged();
    void activeChanged();
    void aliveChanged();
    void parentItemChanged();
    void parentPlaceChanged();
    void siblingIndexChanged();
    void transformChanged();

protected:
    // Each element kind reads its own values here and emits what changed.
    virtual void RefreshElement() {}
    template <class T>
    T* As() const {
        return dynamic_cast<T*>(_object);
    }
    // Runs a player's action on the object with its device current, then shows what the action changed.
    template <class Action>
    void Intent(Action&& action) {
        if (!_object) return;
        {
            DeviceScope scope(_object->Device());
            action();
        }
        ShowChanges();
    }
    SceneBridge& Bridge() const { return _bridge; }

private:
    void ShowChanges();

    SceneObject* _object;
    SceneBridge& _bridge;
    SceneChildren* _children = nullptr;
    QString _name;
    Kind _kind;
    QString _typeName;
    bool _activeSelf = false;
    bool _active = false;
    SceneObject* _parent = nullptr;
    int _siblingIndex = 0;
    QPointF _position;
    qreal _rotation = 0;
    QPointF _scale{1, 1};
    QSizeF _size;
};

// Sets `field` to `value` and emits `signal` of `item` when they differ.
template <class Item, class T, class Signal>
void Assign(Item* item, T& field, const T& value, Signal signal) {
    if (field == value) return;
    field = value;
    emit(item->*signal)();
}

}  // namespace cardroom
