#pragma once

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QStringList>

namespace cardroom {

// The QML singleton `GameCatalogue`: the core's game catalogue as a list model, one row per game in the
// lobby's order, so that the lobby's game toggles and the room screen's table areas come from the one list
// of games. Roles: `code` ("sdm"), `key` ("Sdm": the lobby's "SdmToggle", "SdmHeader", "SdmHelp"), `name`
// ("Sevens"), `tableName` (the room screen's table area, "SevensTable") and `layout` (the table's layout
// file, "SevensTable.qml").
class GameCatalogueModel : public QAbstractListModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(GameCatalogue)
    QML_SINGLETON
    // The `key` of every row, for lists of the lobby's objects of every game ("SdmHeader", ...).
    Q_PROPERTY(QStringList keys READ keys CONSTANT)

public:
    enum Role { CodeRole = Qt::UserRole + 1, KeyRole, NameRole, TableNameRole, LayoutRole };

    explicit GameCatalogueModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    QStringList keys() const;
};

}  // namespace cardroom
