/*
 * Lists the items of the scene's cards in one flat model. Sync compares the rows with the scene:
 * rows without a card go, the others keep their order, and new cards are appended. Drop takes out
 * a single row at once when the bridge loses an object.
 */
#include "SceneCards.h"

#include <algorithm>
#include <unordered_set>

#include "Cards/Card.h"
#include "Platform/DeviceContext.h"
#include "SceneBridge.h"
#include "SceneItem.h"

namespace cardroom {

SceneCards::SceneCards(SceneBridge& bridge) : QAbstractListModel(&bridge), _bridge(bridge) {}

int SceneCards::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(_rows.size());
}

QVariant SceneCards::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || role != ItemRole) return {};
    SceneItem* item = _rows[static_cast<std::size_t>(index.row())];
    return item ? QVariant::fromValue(item) : QVariant();
}

QHash<int, QByteArray> SceneCards::roleNames() const {
    return {{ItemRole, "item"}};
}

void SceneCards::Sync() {
    std::unordered_set<SceneItem*> cards;
    for (Card* card : _bridge.Device().Scene().FindObjectsOfType<Card>()) cards.insert(_bridge.ItemFor(card));
    // Walked from the back, so removing a row leaves the indices still to come unchanged.
    for (int row = rowCount() - 1; row >= 0; --row) {
        SceneItem* item = _rows[static_cast<std::size_t>(row)];
        // Erasing ticks the card off, so only new ones remain: rows A, B with cards B, C lose A
        // and gain C.
        if (item && cards.erase(item) > 0) continue;
        beginRemoveRows({}, row, row);
        _rows.erase(_rows.begin() + row);
        endRemoveRows();
    }
    if (cards.empty()) return;
    // The last row is inclusive: two cards joining three rows announce 3 to 4.
    beginInsertRows({}, rowCount(), rowCount() + static_cast<int>(cards.size()) - 1);
    for (SceneItem* item : cards) _rows.emplace_back(item);
    endInsertRows();
}

void SceneCards::Drop(SceneItem* item) {
    const auto it = std::find(_rows.begin(), _rows.end(), item);
    if (it == _rows.end()) return;
    const int row = static_cast<int>(it - _rows.begin());
    beginRemoveRows({}, row, row);
    _rows.erase(it);
    endRemoveRows();
}

}  // namespace cardroom
