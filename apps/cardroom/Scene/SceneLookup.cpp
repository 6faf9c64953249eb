/*
 * Keeps one found scene item current by running the whole search again whenever an input, the life
 * of the starting item or the bridge's revision changes. The setters and signal connections all
 * end in Resolve, which emits itemChanged only when the result differs.
 */
#include "SceneLookup.h"

#include <QQmlEngine>

#include "App/EngineSingleton.h"
#include "SceneBridge.h"

namespace cardroom {

SceneLookup::SceneLookup(QObject* parent) : QObject(parent) {}

void SceneLookup::setFrom(SceneItem* from) {
    if (_from == from) return;
    if (_from) disconnect(_from, nullptr, this, nullptr);
    _from = from;
    // An item whose object is gone finds nothing any more.
    if (_from) connect(_from, &SceneItem::aliveChanged, this, &SceneLookup::Resolve);
    emit fromChanged();
    Resolve();
}

void SceneLookup::setName(const QString& name) {
    if (_name == name) return;
    _name = name;
    emit nameChanged();
    Resolve();
}

void SceneLookup::setKind(SceneItem::Kind kind) {
    if (_kind == kind) return;
    _kind = kind;
    emit kindChanged();
    Resolve();
}

void SceneLookup::componentComplete() {
    // The bridge is fetched only here, so until completion a name without a starting item finds
    // nothing.
    _bridge = EngineSingleton<SceneBridge>::Of(qmlEngine(this));
    if (_bridge) connect(_bridge, &SceneBridge::revisionChanged, this, &SceneLookup::Resolve);
    Resolve();
}

// A kind other than Other takes precedence over the name, and it needs a starting item: with a
// kind but no item, the search falls through to the name across the scene.
void SceneLookup::Resolve() {
    SceneItem* found = nullptr;
    if (_from && _kind != SceneItem::Kind::Other)
        found = _from->childOfKind(_kind);
    else if (_from && !_name.isEmpty())
        found = _from->child(_name);
    else if (!_from && !_name.isEmpty() && _bridge)
        found = _bridge->find(_name);
    if (_item == found) return;
    _item = found;
    emit itemChanged();
}

}  // namespace cardroom
