/*
 * Carries changes of the core's scene into QML items in batches. The scene's signals and each
 * object's Changed record what happened and queue one Flush, which refreshes the dirty items, then
 * the child models, then the card list, and raises the revision counters that QML bindings follow.
 * Removal also acts at once: the object's item leaves the map and the models before it is
 * forgotten. Items are made on demand by ItemFor, which the QML lookups and the models share, so
 * each object has one item.
 */
#include "SceneBridge.h"

#include <QMetaObject>
#include <algorithm>

#include "App/EngineSingleton.h"
#include "Cards/Card.h"
#include "Cards/CardSpeech.h"
#include "Cards/Clickable.h"
#include "ElementItems.h"
#include "Localization/Translate.h"
#include "Platform/DeviceContext.h"
#include "Platform/Scene.h"
#include "QtCardLayout.h"
#include "SceneCards.h"
#include "SceneChildren.h"
#include "SceneItem.h"

namespace cardroom {

namespace {

// The cast decides the kind: an object of another type gives null, and Make then goes on to the
// next maker.
template <class Element, class Item>
SceneBridge::Maker KindMaker() {
    return [](SceneObject& object, SceneBridge& bridge) -> SceneItem* {
        auto* element = dynamic_cast<Element*>(&object);
        return element ? new Item(*element, bridge) : nullptr;
    };
}

}  // namespace

SceneBridge::SceneBridge(DeviceContext& device, QObject* parent) : QObject(parent), _device(device) {
    _makers = {KindMaker<Text, TextItem>(),
               KindMaker<Image, ImageItem>(),
               KindMaker<Button, ButtonItem>(),
               KindMaker<Toggle, ToggleItem>(),
               KindMaker<InputField, InputFieldItem>(),
               KindMaker<Dropdown, DropdownItem>()};
    // OnRemoved and Flush use the card list without a null check, so it is made before the signals
    // are connected.
    _cards = new SceneCards(*this);
    Scene& scene = device.Scene();
    _addedConnection = scene.ObjectAdded.Connect([this](SceneObject& o) { OnAdded(o); });
    _removedConnection = scene.ObjectRemoved.Connect([this](SceneObject& o) { OnRemoved(o); });
    // Objects already in the scene announce themselves to nobody, so they are watched here.
    for (SceneObject* object : scene.FindObjectsOfType<SceneObject>()) Watch(*object);
}

SceneBridge::~SceneBridge() {
    Scene& scene = _device.Scene();
    // The handlers capture this bridge, so the connections are cut before its members go.
    scene.ObjectAdded.Disconnect(_addedConnection);
    scene.ObjectRemoved.Disconnect(_removedConnection);
    for (auto& [object, connection] : _watched) object->Changed.Disconnect(connection);
    // The items (forgotten ones waiting for deletion too) go while the bridge they report to still stands.
    for (SceneItem* item : findChildren<SceneItem*>(Qt::FindDirectChildrenOnly)) delete item;
}

SceneBridge* SceneBridge::create(QQmlEngine* engine, QJSEngine*) {
    return EngineSingleton<SceneBridge>::Of(engine);
}

SceneItem* SceneBridge::find(const QString& name) {
    return ItemFor(_device.Scene().Find(name.toStdString()));
}

TablePlace* SceneBridge::placeOf(SceneItem* item) const {
    if (!item || !item->Object()) return nullptr;
    // Current() answers for the current device, so this bridge's device is made current for the
    // call.
    DeviceScope scope(_device);
    const QtCardLayout* layout = QtCardLayout::Current();
    return layout ? layout->ItemOf(*item->Object()) : nullptr;
}

QVariantMap SceneBridge::placementOf(SceneItem* item) const {
    if (!item || !item->Object()) return {};
    DeviceScope scope(_device);
    const Placement placement = WorldPlacement(*item->Object());
    return {{QStringLiteral("x"), placement.Position.x},      {QStringLiteral("y"), placement.Position.y},
            {QStringLiteral("rotation"), placement.Rotation}, {QStringLiteral("scale"), placement.Scale.x},
            {QStringLiteral("width"), placement.Size.x},      {QStringLiteral("height"), placement.Size.y}};
}

QString SceneBridge::spokenName(SceneItem* item) const {
    // A null item, an item whose object is gone and an object that is no card all end as null
    // here.
    const auto* card = item ? dynamic_cast<const Card*>(item->Object()) : nullptr;
    if (!card) return {};
    DeviceScope scope(_device);
    return QString::fromStdString(SpokenCardName(*card, Translate::CurrentLanguage()));
}

SceneItem* SceneBridge::placeAt(QPointF canvasPoint, SceneItem* dragged) {
    DeviceScope scope(_device);
    const QtCardLayout* layout = QtCardLayout::Current();
    if (!layout) return nullptr;
    const SceneObject* found = layout->ObjectAt(canvasPoint, dragged ? dragged->Object() : nullptr);
    // ObjectAt returns a const object, but ItemFor may have to make an item for it; null passes
    // through as null.
    return ItemFor(const_cast<SceneObject*>(found));
}

SceneItem* SceneBridge::ItemFor(SceneObject* object) {
    if (!object) return nullptr;
    if (SceneItem* item = ExistingItem(object)) return item;
    SceneItem* item = Make(*object);
    _items.emplace(object, item);
    return item;
}

SceneItem* SceneBridge::ExistingItem(const SceneObject* object) const {
    const auto it = _items.find(object);
    return it == _items.end() ? nullptr : it->second;
}

void SceneBridge::AddKind(Maker maker) {
    _makers.push_back(std::move(maker));
}

SceneItem* SceneBridge::Make(SceneObject& object) {
    // Asked from the back, so a kind added with AddKind goes before the built-in ones even for an
    // object that both accept.
    for (auto it = _makers.rbegin(); it != _makers.rend(); ++it)
        if (SceneItem* item = (*it)(object, *this)) return item;
    return new SceneItem(object, *this);
}

void SceneBridge::Watch(SceneObject& object) {
    // The connection is kept for the destructor. The captured reference stays valid because
    // Changed belongs to the object itself.
    _watched[&object] = object.Changed.Connect([this, &object] { MarkDirty(object); });
}

void SceneBridge::OnAdded(SceneObject& object) {
    Watch(object);
    // No item is made yet; that happens when a model or a lookup asks for one.
    _membersChanged = true;
    ScheduleFlush();
}

void SceneBridge::OnRemoved(SceneObject& object) {
    _watched.erase(&object);  // its Changed goes with it
    _dirty.erase(&object);
    _membersChanged = true;
    ScheduleFlush();
    const auto it = _items.find(&object);
    // Nobody asked for this object's item, so no model can hold a row for it.
    if (it == _items.end()) return;
    SceneItem* item = it->second;
    _items.erase(it);
    // The rows go now instead of at the flush, so no view reads the item after Forget.
    for (SceneChildren* model : _models) model->Drop(item);
    _cards->Drop(item);
    item->Forget();
    // Deletion waits for the event loop, since callers further up the stack may still be using the
    // item.
    item->deleteLater();
}

void SceneBridge::MarkDirty(SceneObject& object) {
    // A set, so an object that changes three times before the flush is refreshed once.
    _dirty.insert(&object);
    ScheduleFlush();
}

void SceneBridge::ScheduleFlush() {
    if (_flushQueued) return;
    _flushQueued = true;
    QMetaObject::invokeMethod(this, &SceneBridge::Flush, Qt::QueuedConnection);
}

void SceneBridge::Flush() {
    // Reset before the work, so that a change made during the flush queues another one.
    _flushQueued = false;
    // A direct call of flush() may have done the work before the queued call arrives.
    if (_dirty.empty() && !_membersChanged) return;
    // Taken out first: objects that change while items refresh collect in the emptied set for the
    // next flush.
    const auto dirty = std::move(_dirty);
    _dirty.clear();
    bool hierarchyMoved = _membersChanged;
    // Refresh stands left of the ||, so it still runs for each remaining item once hierarchyMoved
    // is true.
    for (SceneObject* object : dirty)
        if (SceneItem* item = ExistingItem(object)) hierarchyMoved = item->Refresh() || hierarchyMoved;
    if (hierarchyMoved)
        for (auto& [object, item] : _items) item->RefreshActive();
    // A change of any object may have moved it among its siblings or under another parent.
    const auto models = _models;
    // Sync can lead to models being made or destroyed, so the loop walks a copy and skips those
    // that have since removed themselves.
    for (SceneChildren* model : models)
        if (std::find(_models.begin(), _models.end(), model) != _models.end()) model->Sync();
    if (_membersChanged) {
        _cards->Sync();
        _membersChanged = false;
        ++_revision;
        emit revisionChanged();
    }
    // Which cards a click plays changes without any drawn value changing; the screen reader's names follow.
    std::size_t playable = 0;
    // XOR makes the digest independent of the map's order, and the + 1 keeps a hash of 0 from
    // vanishing. With hashes 2 and 3 the terms are 63 and 94, together 97; when the first card
    // stops being playable, 94 remains and the change is announced. No playable card gives 0, the
    // starting value.
    for (const auto& [object, item] : _items)
        if (dynamic_cast<const Card*>(object) && object->GetBehaviour<Clickable>())
            playable ^= std::hash<const void*>{}(object)*31 + 1;
    if (playable != _playable) {
        _playable = playable;
        ++_playableRevision;
        emit playableRevisionChanged();
    }
    // Sent last, when items, models and counters already agree.
    emit changed();
}

QAbstractItemModel* SceneBridge::cards() const {
    return _cards;
}

void SceneBridge::PlacesChanged() {
    ++_placeRevision;
    emit placeRevisionChanged();
}

void SceneBridge::AddModel(SceneChildren* model) {
    _models.push_back(model);
}

void SceneBridge::RemoveModel(SceneChildren* model) {
    std::erase(_models, model);
}

}  // namespace cardroom
