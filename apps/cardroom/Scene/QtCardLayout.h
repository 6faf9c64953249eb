#pragma once

#include <QtQml/qqmlregistration.h>
#include <QPointer>
#include <QQuickItem>
#include <QSizeF>
#include <optional>
#include <unordered_map>

#include "Cards/CardLayout.h"
#include "SceneItem.h"

namespace cardroom {

class TablePlace;

// The app's report of where the QML layout puts the table's placement objects (stacks, slots, the canvas),
// read by the core whenever it needs a place on screen: a resized window is followed at once. Canvas space
// is the pixel space of the item placed for the top-level canvas (y down; rotations clockwise on screen, as
// QML turns items, so the core composes transforms exactly as QML does).
class QtCardLayout final : public CardLayout {
public:
    std::optional<Placement> Place(const SceneObject& object) const override;

    void Register(const SceneObject& object, TablePlace& place);
    void Unregister(const SceneObject& object, const TablePlace& place);
    // The item placed for the object, or null.
    TablePlace* ItemOf(const SceneObject& object) const;
    // The placed object under a point of canvas space (the smallest visible place holding it), leaving out
    // `dragged` and what it holds: where a drag that ends there drops. None when no place is there.
    const SceneObject* ObjectAt(QPointF canvasPoint, const SceneObject* dragged) const;
    // The current device's layout, when it is this kind.
    static QtCardLayout* Current();

private:
    // A rectangle of `place` (its own coordinates, turned by `rotation` about its centre) in canvas space.
    std::optional<Placement> InCanvas(const SceneObject& object, const TablePlace& place, QRectF rect,
                                      qreal rotation) const;

    std::unordered_map<const SceneObject*, QPointer<TablePlace>> _places;
};

// A QML item that places a table object of the core: its rectangle, rotation and scale are where the core
// puts that object in canvas space. `target` is the object's SceneItem.
//
// A place that holds cards (a stack whose cards sit in the stack itself) arranges them as a pile, a row, a
// fan or a grid, each card `cardSize` large: the core then reads each card's place, and the place of the
// next card that comes in, from here. This is the layout the view reports, like a slot's rectangle; which
// card lies where in it is the core's order of the stack's children.
class TablePlace : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(cardroom::SceneItem* target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(Arrangement arrangement READ arrangement WRITE setArrangement NOTIFY arrangementChanged)
    Q_PROPERTY(QSizeF cardSize READ cardSize WRITE setCardSize NOTIFY arrangementChanged)
    // Degrees between neighbouring cards of a fan.
    Q_PROPERTY(qreal fanAngle READ fanAngle WRITE setFanAngle NOTIFY arrangementChanged)
    // How much of a card a neighbour covers at most in a row or fan (0 none, 1 all).
    Q_PROPERTY(qreal overlap READ overlap WRITE setOverlap NOTIFY arrangementChanged)
    // The cards the core has put into the place now (cards in flight are elsewhere).
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Arrangement { None, Pile, Row, Fan, Grid };
    Q_ENUM(Arrangement)

    explicit TablePlace(QQuickItem* parent = nullptr);
    ~TablePlace() override;

    SceneItem* target() const { return _target; }
    void setTarget(SceneItem* target);
    Arrangement arrangement() const { return _arrangement; }
    void setArrangement(Arrangement arrangement);
    QSizeF cardSize() const { return _cardSize; }
    void setCardSize(QSizeF size);
    qreal fanAngle() const { return _fanAngle; }
    void setFanAngle(qreal angle);
    qreal overlap() const { return _overlap; }
    void setOverlap(qreal overlap);
    int count() const { return _count; }

    // The rectangle of the card at `index` of `count` cards, in this item's coordinates (before its turn),
    // and its turn about its centre in degrees.
    QRectF CardRect(int index, int count) const;
    qreal CardRotation(int index, int count) const;
    // The place of a card of this stack for QML, with the current count: {x, y, width, height, rotation, z}.
    // z is the card's place in the stack's list, the last on top: its place among the stack's children
    // changes unannounced when a card before it leaves.
    Q_INVOKABLE QVariantMap cardPlace(cardroom::SceneItem* card) const;

    bool Arranges() const { return _arrangement != None; }
    // Reads the number of cards again (after the core moved cards in or out).
    void RefreshCount();

signals:
    void targetChanged();
    void arrangementChanged();
    void countChanged();

private:
    void Attach();
    void Detach();
    int CoreCount() const;
    // Cards drawn in the place of an object look their place up again.
    void TellBridge();
    qreal Step(int count, qreal room, qreal card) const;

    QPointer<SceneItem> _target;
    QtCardLayout* _layout = nullptr;  // the device's; it outlives the QML items
    const SceneObject* _registered = nullptr;
    Arrangement _arrangement = None;
    QSizeF _cardSize{60, 84};
    qreal _fanAngle = 6;
    qreal _overlap = 0.6;
    int _count = 0;
};

}  // namespace cardroom
