/*
 * Shows the children of one scene object as a list model in the core's order. It enrols with the
 * bridge for its lifetime, and the bridge calls Sync on each flush and Drop when an object goes.
 * Sync reaches the new order by single removals, moves and inserts instead of a reset, so views
 * keep the delegates of rows that stay.
 */
#include "SceneChildren.h"

#include <algorithm>

#include "SceneBridge.h"
#include "SceneItem.h"

namespace cardroom {

SceneChildren::SceneChildren(SceneItem& owner, SceneBridge& bridge)
    : QAbstractListModel(&owner), _owner(owner), _bridge(bridge) {
    _bridge.AddModel(this);
    Sync();
}

SceneChildren::~SceneChildren() {
    _bridge.RemoveModel(this);
}

int SceneChildren::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(_rows.size());
}

QVariant SceneChildren::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    SceneItem* item = _rows[static_cast<std::size_t>(index.row())];
    // The row's pointer turns null when its item is deleted; such a row reads as empty until Sync
    // removes it.
    if (!item) return {};
    if (role == ItemRole) return QVariant::fromValue(item);
    if (role == NameRole) return item->name();
    return {};
}

QHash<int, QByteArray> SceneChildren::roleNames() const {
    return {{ItemRole, "item"}, {NameRole, "name"}};
}

void SceneChildren::Sync() {
    std::vector<SceneItem*> target;
    if (SceneObject* object = _owner.Object())
        for (SceneObject* child : object->Children()) target.push_back(_bridge.ItemFor(child));

    auto wanted = [&](SceneItem* item) {
        return std::find(target.begin(), target.end(), item) != target.end();
    };
    // From the back, so a removal does not shift rows still to be checked.
    for (int row = rowCount() - 1; row >= 0; --row) {
        SceneItem* item = _rows[static_cast<std::size_t>(row)];
        if (item && wanted(item)) continue;
        beginRemoveRows({}, row, row);
        _rows.erase(_rows.begin() + row);
        endRemoveRows();
    }
    // Every remaining row is wanted: walk the target order, moving rows up or inserting new ones.
    for (int i = 0; i < static_cast<int>(target.size()); ++i) {
        SceneItem* item = target[static_cast<std::size_t>(i)];
        if (i < rowCount() && _rows[static_cast<std::size_t>(i)] == item) continue;
        // Rows before i are already in their final place, so the search starts at i.
        const auto found = std::find(_rows.begin() + i, _rows.end(), item);
        if (found != _rows.end()) {
            const int from = static_cast<int>(found - _rows.begin());
            // Row i is not the item, so from is greater than i and this is a real move upwards.
            // Rows A, B, C with target C, A, B: C moves from 2 to 0, then A and B already match.
            beginMoveRows({}, from, from, {}, i);
            _rows.erase(found);
            _rows.insert(_rows.begin() + i, item);
            endMoveRows();
        } else {
            beginInsertRows({}, i, i);
            _rows.insert(_rows.begin() + i, item);
            endInsertRows();
        }
    }
}

void SceneChildren::Drop(SceneItem* item) {
    // The bridge asks every model, so an item without a row here changes nothing.
    for (int row = 0; row < rowCount(); ++row) {
        if (_rows[static_cast<std::size_t>(row)] != item) continue;
        beginRemoveRows({}, row, row);
        _rows.erase(_rows.begin() + row);
        endRemoveRows();
        return;
    }
}

}  // namespace cardroom
