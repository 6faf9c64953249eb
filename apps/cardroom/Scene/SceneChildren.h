#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <vector>

namespace cardroom {

class SceneBridge;
class SceneItem;

// The children of one scene object in their sibling order, as a list model for a Repeater: rows are
// inserted, removed and moved as the core changes the children, so delegates of cards that merely change
// places are kept.
class SceneChildren final : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { ItemRole = Qt::UserRole + 1, NameRole };

    SceneChildren(SceneItem& owner, SceneBridge& bridge);
    ~SceneChildren() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Brings the rows in line with the object's children.
    void Sync();
    // Takes out the row of an item whose object is gone.
    void Drop(SceneItem* item);

private:
    SceneItem& _owner;
    SceneBridge& _bridge;
    std::vector<QPointer<SceneItem>> _rows;
};

}  // namespace cardroom
