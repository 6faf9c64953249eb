/*
 * Mirrors one core scene object into values that QML can bind to, and hands the pointer's gestures
 * back to the core. Refresh copies the object's state and emits signals for what differs, while
 * each gesture goes through Intent, which then flushes the bridge. The parent, its place and found
 * children are looked up through the bridge on every call, so no item pointers are cached for
 * them. Once Forget has cleared the object, gestures do nothing and Refresh returns false.
 */
#include "SceneItem.h"

#include <QMetaEnum>
#include <QString>

#include "App/QtText.h"
#include "Cards/Pointer.h"
#include "SceneBridge.h"
#include "SceneChildren.h"
#include "Utils/Singleton.h"

namespace cardroom {

namespace {

// Searches a child's whole subtree before its next sibling, so a deep match under the first child
// wins over a direct second child. The starting object itself is not tested.
SceneObject* FindDescendant(SceneObject& object, const std::string& name) {
    for (SceneObject* child : object.Children()) {
        if (child->Name() == name) return child;
        if (SceneObject* found = FindDescendant(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace

SceneItem::SceneItem(SceneObject& object, SceneBridge& bridge)
    : QObject(&bridge),
      _object(&object),
      _bridge(bridge),
      _kind(KindOf(object)),
      _typeName(FromUtf8(detail::ShortTypeName(typeid(object)))) {
    // parentPlace is computed on each read, so its notify signal has to be forwarded from
    // everything that can change the answer.
    connect(this, &SceneItem::parentItemChanged, this, &SceneItem::parentPlaceChanged);
    connect(&bridge, &SceneBridge::placeRevisionChanged, this, &SceneItem::parentPlaceChanged);
    connect(&bridge, &SceneBridge::revisionChanged, this, &SceneItem::parentPlaceChanged);
    // During construction the virtual RefreshElement resolves to the empty base version, so a
    // derived class's own values are not read here.
    Refresh();
}

SceneItem::Kind SceneItem::KindOf(const SceneObject& object) {
    static const QMetaEnum kinds = QMetaEnum::fromType<Kind>();
    bool known = false;
    const int value = kinds.keyToValue(detail::ShortTypeName(typeid(object)).c_str(), &known);
    return known ? static_cast<Kind>(value) : Kind::Other;
}

SceneItem::~SceneItem() = default;

SceneItem* SceneItem::parentItem() const {
    return _object ? _bridge.ItemFor(_object->Parent()) : nullptr;
}

TablePlace* SceneItem::parentPlace() const {
    return _bridge.placeOf(parentItem());
}

QAbstractItemModel* SceneItem::childItems() {
    // Created on first request, so ChildrenModel() stays null for items whose children were never
    // asked for.
    if (!_children) _children = new SceneChildren(*this, _bridge);
    return _children;
}

SceneItem* SceneItem::child(const QString& name) {
    if (!_object) return nullptr;
    return _bridge.ItemFor(FindDescendant(*_object, name.toStdString()));
}

SceneItem* SceneItem::childOfKind(Kind kind) {
    if (!_object) return nullptr;
    for (SceneObject* child : _object->Children())
        if (KindOf(*child) == kind) return _bridge.ItemFor(child);
    return nullptr;
}

void SceneItem::pointerClick() {
    Intent([this] { Pointer::Click(*_object); });
}

SceneItem* SceneItem::beginDrag() {
    SceneObject* dragged = nullptr;
    Intent([&] { dragged = Pointer::BeginDrag(*_object); });
    return _bridge.ItemFor(dragged);
}

void SceneItem::dragTo(QPointF point) {
    Intent([&] { Pointer::Drag(*_object, {point.x(), point.y()}); });
}

void SceneItem::endDrag(SceneItem* target) {
    // A target whose object is already gone yields null here, the same as a drop over nothing.
    SceneObject* over = target ? target->Object() : nullptr;
    Intent([&] { Pointer::EndDrag(*_object, over); });
}

bool SceneItem::Refresh() {
    if (!_object) return false;
    const SceneObject& o = *_object;
    // Must be worked out before the assignments below overwrite the old values it compares with.
    const bool hierarchyMoved = o.ActiveSelf() != _activeSelf || o.Parent() != _parent;
    Assign(this, _name, FromUtf8(o.Name()), &SceneItem::nameChanged);
    Assign(this, _activeSelf, o.ActiveSelf(), &SceneItem::activeSelfChanged);
    Assign(this, _parent, o.Parent(), &SceneItem::parentItemChanged);
    Assign(this, _siblingIndex, o.SiblingIndex(), &SceneItem::siblingIndexChanged);
    RefreshActive();

    const Transform& t = o.Transform();
    const QPointF position(t.Position.x, t.Position.y);
    const QPointF scale(t.Scale.x, t.Scale.y);
    const QSizeF size(t.Size.x, t.Size.y);
    if (position != _position || t.Rotation != _rotation || scale != _scale || size != _size) {
        // All four values are stored before the one shared signal, so a handler never reads a
        // half-updated transform.
        _position = position;
        _rotation = t.Rotation;
        _scale = scale;
        _size = size;
        emit transformChanged();
    }
    RefreshElement();
    return hierarchyMoved;
}

void SceneItem::RefreshActive() {
    Assign(this, _active, _object && _object->ActiveInHierarchy(), &SceneItem::activeChanged);
}

void SceneItem::Forget() {
    if (!_object) return;
    // Cleared before the signal, so handlers already read alive as false; RefreshActive then turns
    // active false too.
    _object = nullptr;
    _parent = nullptr;
    emit aliveChanged();
    RefreshActive();
}

void SceneItem::ShowChanges() {
    _bridge.Flush();
}

}  // namespace cardroom
