/*
 * Works out where cards and places lie on the table, in the space of their top-level canvas. A
 * TablePlace registers itself for its target's scene object; the layout then looks up items by
 * object to answer where something lies (Place) and what lies under a point (ObjectAt). Card slots
 * are computed from an index and a count taken from the core's children, so the core can ask for a
 * position before the view has moved anything. Attach and Detach must stay paired, because the map
 * is keyed by raw object pointers.
 */
#include "QtCardLayout.h"

#include <QAbstractItemModel>
#include <algorithm>
#include <cmath>

#include "Cards/Card.h"
#include "Platform/DeviceContext.h"
#include "SceneBridge.h"
#include "SceneItem.h"

namespace cardroom {

namespace {

// The rotation and scale an item has in the space of `ancestor`, composed from the items between.
std::pair<double, double> TurnAndScale(const QQuickItem* item, const QQuickItem* ancestor) {
    // Turns add up and scales multiply on the way up; the ancestor's own are left out. Scales of
    // 0.5 and 0.8 with turns of 10 and 5 degrees give 0.4 and 15.
    double rotation = 0;
    double scale = 1;
    for (const QQuickItem* i = item; i && i != ancestor; i = i->parentItem()) {
        rotation += i->rotation();
        scale *= i->scale();
    }
    return {rotation, scale};
}

bool IsCard(const SceneObject* object) {
    return dynamic_cast<const Card*>(object) != nullptr;
}

int CardsIn(const SceneObject& object) {
    return static_cast<int>(std::count_if(object.Children().begin(), object.Children().end(), IsCard));
}

// The card's place among the cards of its parent, or -1.
int CardIndex(const SceneObject& card) {
    if (!card.Parent() || !IsCard(&card)) return -1;
    int index = 0;
    for (const SceneObject* sibling : card.Parent()->Children()) {
        if (sibling == &card) return index;
        // Children that are not cards take no slot: with a label, card A and card B, B has index
        // 1.
        if (IsCard(sibling)) ++index;
    }
    return -1;
}

}  // namespace

// Tries three cases in order: a card in an arranging parent gets its slot there, an arranging
// place gives its next free slot, and anything else its own rectangle. An object without an item
// has no placement.
std::optional<Placement> QtCardLayout::Place(const SceneObject& object) const {
    if (const SceneObject* parent = object.Parent()) {
        const TablePlace* holder = ItemOf(*parent);
        const int index = CardIndex(object);
        if (holder && holder->Arranges() && index >= 0) {
            const int count = CardsIn(*parent);
            return InCanvas(object, *holder, holder->CardRect(index, count),
                            holder->CardRotation(index, count));
        }
    }
    const TablePlace* place = ItemOf(object);
    if (!place) return std::nullopt;
    if (place->Arranges()) {
        // Where the next card that comes in will lie, at the card size: a flight into the stack ends there.
        const int count = CardsIn(object);
        // With three cards lying there this is slot 3 of 4, so the spacing is already that of the
        // fuller place.
        return InCanvas(object, *place, place->CardRect(count, count + 1),
                        place->CardRotation(count, count + 1));
    }
    return InCanvas(object, *place, QRectF(0, 0, place->width(), place->height()), 0);
}

std::optional<Placement> QtCardLayout::InCanvas(const SceneObject& object, const TablePlace& place,
                                                QRectF rect, qreal rotation) const {
    const SceneObject* canvasObject = TopLevelCanvas(object);
    const QQuickItem* canvas = canvasObject ? ItemOf(*canvasObject) : nullptr;
    if (!canvas) canvas = &place;  // the canvas itself: canvas space is its own pixel space
    Placement placement;
    placement.Size = {rect.width(), rect.height()};
    // The centre is mapped, not a corner, because it stays put when the card is turned or scaled
    // about it. The size stays unscaled and the scale is given separately.
    const QPointF centre = place.mapToItem(canvas, rect.center());
    const auto [turn, scale] = TurnAndScale(&place, canvas);
    placement.Position = {centre.x(), centre.y()};
    placement.Rotation = turn + rotation;
    placement.Scale = {scale, scale};
    return placement;
}

void QtCardLayout::Register(const SceneObject& object, TablePlace& place) {
    // A later item for the same object replaces the earlier one.
    _places[&object] = &place;
}

void QtCardLayout::Unregister(const SceneObject& object, const TablePlace& place) {
    const auto it = _places.find(&object);
    // An item that has been replaced must not remove its successor's entry, so only its own entry
    // or a dead one is erased.
    if (it != _places.end() && (it->second == &place || it->second.isNull())) _places.erase(it);
}

TablePlace* QtCardLayout::ItemOf(const SceneObject& object) const {
    const auto it = _places.find(&object);
    return it == _places.end() ? nullptr : it->second.data();
}

// Of the places under the point the smallest wins, so a pile of 80 by 120 is found before the
// canvas behind it. The dragged object and all inside it are skipped, since they lie under the
// pointer themselves; with null nothing is skipped.
const SceneObject* QtCardLayout::ObjectAt(QPointF canvasPoint, const SceneObject* dragged) const {
    const SceneObject* best = nullptr;
    double bestArea = 0;
    for (const auto& [object, place] : _places) {
        if (!place || !place->isVisible() || !object->ActiveInHierarchy()) continue;
        bool insideDragged = false;
        for (const SceneObject* o = object; o && !insideDragged; o = o->Parent())
            insideDragged = o == dragged;
        if (insideDragged) continue;
        const SceneObject* canvasObject = TopLevelCanvas(*object);
        const QQuickItem* canvas = canvasObject ? ItemOf(*canvasObject) : nullptr;
        const QPointF local = canvas ? place->mapFromItem(canvas, canvasPoint) : canvasPoint;
        if (!place->contains(local)) continue;
        const double area = place->width() * place->height();
        if (!best || area < bestArea) {
            best = object;
            bestArea = area;
        }
    }
    return best;
}

QtCardLayout* QtCardLayout::Current() {
    // Null when the current layout is of another kind, or when there is none.
    return dynamic_cast<QtCardLayout*>(const_cast<CardLayout*>(CardLayout::Current()));
}

// ---- TablePlace

TablePlace::TablePlace(QQuickItem* parent) : QQuickItem(parent) {}

TablePlace::~TablePlace() {
    Detach();
}

void TablePlace::setTarget(SceneItem* target) {
    if (_target == target) return;
    // Detach needs the old target, to disconnect from it and tell its bridge, so it runs before
    // the new one is stored.
    Detach();
    _target = target;
    Attach();
    RefreshCount();
    emit targetChanged();
}

void TablePlace::setArrangement(Arrangement arrangement) {
    if (_arrangement == arrangement) return;
    _arrangement = arrangement;
    emit arrangementChanged();
}

void TablePlace::setCardSize(QSizeF size) {
    if (_cardSize == size) return;
    _cardSize = size;
    // The setters for size, angle and overlap share this signal with the arrangement, so one
    // handler covers whatever moves the cards.
    emit arrangementChanged();
}

void TablePlace::setFanAngle(qreal angle) {
    if (_fanAngle == angle) return;
    _fanAngle = angle;
    emit arrangementChanged();
}

void TablePlace::setOverlap(qreal overlap) {
    if (_overlap == overlap) return;
    _overlap = overlap;
    emit arrangementChanged();
}

void TablePlace::Attach() {
    SceneObject* object = _target ? _target->Object() : nullptr;
    if (!object) return;
    // The current layout is asked for within the scope of the object's own device.
    DeviceScope scope(object->Device());
    _layout = QtCardLayout::Current();
    if (_layout) {
        _layout->Register(*object, *this);
        _registered = object;
    }
    // The object may go before the item: it is forgotten then.
    connect(_target, &SceneItem::aliveChanged, this, &TablePlace::Detach);
    QAbstractItemModel* children = _target->childItems();
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(children, signal, this, &TablePlace::RefreshCount);
    // Connected apart from the other two because its signature differs and they could not share
    // one list.
    connect(children, &QAbstractItemModel::rowsMoved, this, &TablePlace::RefreshCount);
    TellBridge();
}

void TablePlace::Detach() {
    if (_layout && _registered) _layout->Unregister(*_registered, *this);
    if (_target) {
        disconnect(_target, nullptr, this, nullptr);
        disconnect(_target->childItems(), nullptr, this, nullptr);
    }
    // Remembered because the fields are cleared before the bridge is told, so the bridge hears of
    // it when this place is already out of the layout.
    const bool wasRegistered = _registered != nullptr;
    _layout = nullptr;
    _registered = nullptr;
    if (wasRegistered) TellBridge();
}

void TablePlace::TellBridge() {
    if (auto* bridge = _target ? qobject_cast<SceneBridge*>(_target->parent()) : nullptr)
        bridge->PlacesChanged();
}

int TablePlace::CoreCount() const {
    const SceneObject* object = _target ? _target->Object() : nullptr;
    // Counted from the core's children, the same source as the card index, so index and count
    // agree.
    return object ? CardsIn(*object) : 0;
}

void TablePlace::RefreshCount() {
    // Emitted for moves too: the cards' order in the place may have changed.
    _count = CoreCount();
    emit countChanged();
}

qreal TablePlace::Step(int count, qreal room, qreal card) const {
    if (count < 2) return 0;
    // Cards keep their wished spacing until the room runs out, then close up. With cards 80 wide,
    // an overlap of 0.25 and 400 of room, 5 cards step by 60 and 11 cards by 32. Room narrower
    // than a card gives 0.
    return std::max(0.0, std::min(card * (1 - _overlap), (room - card) / (count - 1)));
}

QRectF TablePlace::CardRect(int index, int count) const {
    const qreal w = _cardSize.width();
    const qreal h = _cardSize.height();
    QPointF centre(width() / 2, height() / 2);
    // The distance from the middle in slots: four cards get -1.5, -0.5, 0.5 and 1.5, which keeps
    // the group centred.
    const qreal k = index - (count - 1) / 2.0;
    switch (_arrangement) {
        case None:
            return QRectF(0, 0, width(), height());
        // The lift stops at index 12, which is 4.8 pixels, so a tall pile does not creep out of
        // its place.
        case Pile:
            // A little thicker as it grows.
            centre -= QPointF(0, std::min(index, 12) * 0.4);
            break;
        case Row:
            centre += QPointF(k * Step(count, width(), w), 0);
            break;
        case Fan: {
            const qreal step = Step(count, width(), w);
            // The square makes the outer cards hang lower on both sides: with five cards 120 high,
            // the end ones lie 7.2 below the middle.
            centre += QPointF(k * step, k * k * h * 0.015);
            break;
        }
        case Grid: {
            const qreal gap = w * 0.08;
            // The last column needs no gap after it, so one gap is added to the width. Cards 100
            // wide with a gap of 8 in a width of 430 give 438 / 108, so 4 columns.
            const int columns = std::max(1, static_cast<int>((width() + gap) / (w + gap)));
            const int rows = std::max(1, (count + columns - 1) / columns);
            const int usedColumns = std::min(count, columns);
            // Rows overlap when the height is short: three rows of cards 140 high in 360 step by
            // 110.
            const qreal stepY = rows < 2 ? 0 : std::min(h + gap, (height() - h) / (rows - 1));
            const int row = index / columns;
            const int column = index % columns;
            // This is the centre of the first column, not its edge. A last row that is not full
            // starts here too.
            const qreal left = width() / 2 - (usedColumns - 1) * (w + gap) / 2;
            const qreal top = height() / 2 - (rows - 1) * stepY / 2;
            centre = QPointF(left + column * (w + gap), top + row * stepY);
            break;
        }
    }
    return QRectF(centre.x() - w / 2, centre.y() - h / 2, w, h);
}

qreal TablePlace::CardRotation(int index, int count) const {
    if (_arrangement != Fan) return 0;
    // Turns the cards evenly about the middle: at 5 degrees, four cards get -7.5, -2.5, 2.5 and
    // 7.5.
    return (index - (count - 1) / 2.0) * _fanAngle;
}

QVariantMap TablePlace::cardPlace(SceneItem* card) const {
    const SceneObject* object = card ? card->Object() : nullptr;
    const int index = object ? CardIndex(*object) : -1;
    const int count = CoreCount();
    // A card that is not in a place yet has index -1 and is given the first slot, and the count is
    // at least 1, so QML always gets a usable rectangle. The index also serves as `z`, which puts
    // later cards on top.
    const QRectF rect = CardRect(std::max(index, 0), std::max(count, 1));
    return {{QStringLiteral("x"), rect.x()},
            {QStringLiteral("y"), rect.y()},
            {QStringLiteral("width"), rect.width()},
            {QStringLiteral("height"), rect.height()},
            {QStringLiteral("rotation"), CardRotation(std::max(index, 0), std::max(count, 1))},
            {QStringLiteral("z"), std::max(index, 0)}};
}

}  // namespace cardroom
