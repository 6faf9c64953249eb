#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <vector>

namespace cardroom {

class SceneBridge;
class SceneItem;

// Every card of the device's scene as a list model (role "item"), for the one Repeater that draws the cards:
// a card keeps its delegate while it moves between stacks, flies or is dragged, and only its parent item
// changes. Rows follow the scene's cards after each flush.
class SceneCards final : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { ItemRole = Qt::UserRole + 1 };

    explicit SceneCards(SceneBridge& bridge);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Brings the rows in line with the scene's cards.
    void Sync();
    // Takes out the row of an item whose card is gone.
    void Drop(SceneItem* item);

private:
    SceneBridge& _bridge;
    std::vector<QPointer<SceneItem>> _rows;
};

}  // namespace cardroom
