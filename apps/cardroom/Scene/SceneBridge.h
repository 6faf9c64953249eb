#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Platform/Signal.h"

class QQmlEngine;
class QJSEngine;
#include <QAbstractItemModel>

namespace cardroom {

class DeviceContext;
class SceneCards;
class SceneChildren;
class TablePlace;
class SceneItem;
class SceneObject;

// The QML singleton `Scene`: the device's scene objects as SceneItems, found by name. An item is made the
// first time QML asks for its object and lives as long as the object. The bridge listens to every object's
// Changed and shows the changes in one batch after each frame and after each player's action, so QML sees
// at most one change of a value per frame.
class SceneBridge : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Scene)
    QML_SINGLETON
    // Grows whenever objects joined or left the scene. Views that look up objects made later use a
    // SceneLookup, which follows it; a binding that calls find() does not.
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
    // Grows whenever a QML place of a table object came or went (bindings to placeOf depend on it).
    Q_PROPERTY(int placeRevision READ placeRevision NOTIFY placeRevisionChanged)
    // Grows whenever the cards that a click plays changed (bindings to spokenName depend on it).
    Q_PROPERTY(int playableRevision READ playableRevision NOTIFY playableRevisionChanged)
    // Every card of the scene (role "item").
    Q_PROPERTY(QAbstractItemModel* cards READ cards CONSTANT)

public:
    explicit SceneBridge(DeviceContext& device, QObject* parent = nullptr);
    ~SceneBridge() override;

    static SceneBridge* create(QQmlEngine* engine, QJSEngine*);

    int revision() const { return _revision; }
    int placeRevision() const { return _placeRevision; }
    int playableRevision() const { return _playableRevision; }
    QAbstractItemModel* cards() const;
    // A place registered or let go of its object.
    void PlacesChanged();
    // The item of the first object with that name, or null.
    Q_INVOKABLE cardroom::SceneItem* find(const QString& name);

    // The QML item that places the object of `item` on the table (a TablePlace), or null.
    Q_INVOKABLE cardroom::TablePlace* placeOf(cardroom::SceneItem* item) const;
    // The item of the placed object under a point of the table's canvas, leaving out `dragged` and what it
    // holds: where a drag that ends there drops. Null over nothing.
    Q_INVOKABLE cardroom::SceneItem* placeAt(QPointF canvasPoint, cardroom::SceneItem* dragged);
    // Where the core puts the object in the table's canvas space, composed from the places the view reports
    // and the transforms below them: {x, y (its centre), rotation, scale, width, height}. For objects drawn
    // inside no place of their own (a card in a slot that the core made).
    Q_INVOKABLE QVariantMap placementOf(cardroom::SceneItem* item) const;

    DeviceContext& Device() const { return _device; }
    // The item of an object, made on first use; null for null.
    SceneItem* ItemFor(SceneObject* object);
    SceneItem* ExistingItem(const SceneObject* object) const;

    // Makes the items of other element kinds (cards, stacks ...): a maker returns null for objects that are
    // not its kind. Makers added later are tried first; a plain SceneItem is made when none answers.
    using Maker = std::function<SceneItem*(SceneObject&, SceneBridge&)>;
    void AddKind(Maker maker);

    // Shows every change since the last flush.
    Q_INVOKABLE void flush() { Flush(); }
    // What the screen reader says of a card in the device's language ("Queen of Hearts, playable"); empty for
    // an item that is no card.
    Q_INVOKABLE QString spokenName(cardroom::SceneItem* item) const;
    void Flush();

    void AddModel(SceneChildren* model);
    void RemoveModel(SceneChildren* model);

signals:
    void revisionChanged();
    void placeRevisionChanged();
    void playableRevisionChanged();
    // A flush changed what the items show: the window has something new to draw.
    void changed();

private:
    void Watch(SceneObject& object);
    void OnAdded(SceneObject& object);
    void OnRemoved(SceneObject& object);
    void MarkDirty(SceneObject& object);
    void ScheduleFlush();
    SceneItem* Make(SceneObject& object);

    DeviceContext& _device;
    std::vector<Maker> _makers;
    std::unordered_map<const SceneObject*, SceneItem*> _items;
    std::unordered_map<SceneObject*, Signal<>::Connection> _watched;
    std::unordered_set<SceneObject*> _dirty;
    std::vector<SceneChildren*> _models;
    Signal<SceneObject&>::Connection _addedConnection = 0;
    Signal<SceneObject&>::Connection _removedConnection = 0;
    bool _membersChanged = false;
    bool _flushQueued = false;
    int _revision = 0;
    int _placeRevision = 0;
    int _playableRevision = 0;
    std::size_t _playable = 0;  // a digest of the cards a click plays
    SceneCards* _cards = nullptr;
};

}  // namespace cardroom
