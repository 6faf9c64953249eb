#pragma once

#include <QtQml/qqmlparserstatus.h>
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>

#include "SceneItem.h"

namespace cardroom {

class SceneBridge;

// An object of the scene found the way the view names it, kept up to date: `item` is the object named
// `name` below `from` (anywhere in the scene when `from` is null), or `from`'s first child of `kind` when a
// kind is given. A binding that calls find(), child() or childOfKind() runs again only when what it reads
// changes, so it misses objects made later (a hand dealt when the game starts); this lookup runs again
// whenever objects join or leave the scene, and says so through itemChanged.
class SceneLookup : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(cardroom::SceneItem* from READ from WRITE setFrom NOTIFY fromChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(cardroom::SceneItem::Kind kind READ kind WRITE setKind NOTIFY kindChanged)
    Q_PROPERTY(cardroom::SceneItem* item READ item NOTIFY itemChanged)

public:
    explicit SceneLookup(QObject* parent = nullptr);

    SceneItem* from() const { return _from; }
    void setFrom(SceneItem* from);
    QString name() const { return _name; }
    void setName(const QString& name);
    SceneItem::Kind kind() const { return _kind; }
    void setKind(SceneItem::Kind kind);
    SceneItem* item() const { return _item; }

    void classBegin() override {}
    void componentComplete() override;

signals:
    void fromChanged();
    void nameChanged();
    void kindChanged();
    void itemChanged();

private:
    void Resolve();

    QPointer<SceneBridge> _bridge;
    QPointer<SceneItem> _from;
    QString _name;
    SceneItem::Kind _kind = SceneItem::Kind::Other;
    QPointer<SceneItem> _item;
};

}  // namespace cardroom
