/*
 * Presents the fixed game catalogue to QML as a flat, read-only list, turning each entry into
 * strings on request. Nothing is cached, and the model emits no change signals, since its rows
 * stay the same while the program runs.
 */
#include "Scene/GameCatalogueModel.h"

#include <iterator>

#include "App/QtText.h"
#include "Catalogue/GameCatalogue.h"

namespace cardroom {

GameCatalogueModel::GameCatalogueModel(QObject* parent) : QAbstractListModel(parent) {}

int GameCatalogueModel::rowCount(const QModelIndex& parent) const {
    // In a flat list only the root has rows; a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(std::size(GameCatalogue));
}

QVariant GameCatalogueModel::data(const QModelIndex& index, int role) const {
    // Guards the array access below: an index out of range or from another model gives an empty
    // value.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const GameEntry& entry = GameCatalogue[index.row()];
    switch (role) {
        case CodeRole:
            return FromUtf8(entry.Code);
        case KeyRole:
            return FromUtf8(GameKey(entry));
        case NameRole:
            return FromUtf8(entry.Name);
        case TableNameRole:
            return FromUtf8(TableName(entry));
        case LayoutRole:
            return FromUtf8(entry.Layout) + QStringLiteral(".qml");
        default:
            return {};
    }
}

QHash<int, QByteArray> GameCatalogueModel::roleNames() const {
    // These names are what QML delegates bind to, so renaming one breaks them without a compile
    // error.
    return {{CodeRole, "code"},
            {KeyRole, "key"},
            {NameRole, "name"},
            {TableNameRole, "tableName"},
            {LayoutRole, "layout"}};
}

QStringList GameCatalogueModel::keys() const {
    QStringList keys;
    for (const GameEntry& entry : GameCatalogue) keys.push_back(FromUtf8(GameKey(entry)));
    return keys;
}

}  // namespace cardroom
