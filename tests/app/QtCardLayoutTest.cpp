/*
 * Builds a small table twice, as core objects and as a QML document whose places find those
 * objects by name, and checks that the two agree. Positions flow from QML to the core through the
 * layout, which WorldPlacement and ObjectAt read, while parents and drags flow from the core to
 * the drawn card through the bridge. Core positions are centres of places, QML ones are top left
 * corners, so the expected numbers add half a size. After a change on the core's side the tests
 * flush the bridge before they look at the drawn card.
 */
#include "Scene/QtCardLayout.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <memory>

#include "App/EngineSingleton.h"
#include "Cards/Card.h"
#include "Cards/Draggable.h"
#include "Cards/Droppable.h"
#include "Pictures/Pictures.h"
#include "Platform/Elements.h"
#include "Scene/SceneBridge.h"
#include "Scene/SceneItem.h"
#include "TestDevice.h"

namespace cardroom {
namespace {

// A table of the core (canvas, a hand slot holding a card, the board) laid out by QML.
class QtCardLayoutTest : public ::testing::Test {
protected:
    // The order matters: the QML document calls Scene.find while it is created, so the layout, the
    // core's parents and both singletons have to be in place before component.create().
    void SetUp() override {
        CardLayout::Set(layout);
        slot.SetParent(&table);
        board.SetParent(&table);
        card.SetParent(&slot);
        EngineSingleton<SceneBridge>::Provide(engine, bridge);
        EngineSingleton<Pictures>::Provide(engine, pictures);
        // Qt 6.4 does not look for the app's QML module in the resources by itself.
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import Cardroom
            Item {
                width: 400; height: 300
                TablePlace {
                    id: canvas; objectName: "canvas"; anchors.fill: parent; target: Scene.find("Table")
                    TablePlace {
                        objectName: "slot"; x: 50; y: 200; width: 60; height: 84; rotation: 10
                        target: Scene.find("Hand0-0")
                    }
                    TablePlace {
                        objectName: "board"; x: 150; y: 50; width: 200; height: 120; target: Scene.find("Board")
                    }
                }
                SceneCard { objectName: "card"; item: Scene.find("2-12"); canvas: canvas }
            })",
                          QUrl(QStringLiteral("qrc:/test/Table.qml")));
        root.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(root) << component.errorString().toStdString();
    }
    // Searches the whole object tree below the root by objectName and gives null when nothing has
    // that name.
    QQuickItem* Item(const char* name) const { return root->findChild<QQuickItem*>(QString::fromUtf8(name)); }
    // Walks the visual children, since the item a card is drawn in shows up there. Only the canvas
    // and the slot are searched, so a card drawn in the board's place gives null; one test relies
    // on that.
    QQuickItem* CardItem() const {
        for (QQuickItem* place : {Item("canvas"), Item("slot")})
            for (QQuickItem* child : place->childItems())
                if (child->objectName() == QStringLiteral("card")) return child;
        return nullptr;
    }

    // Members are destroyed from the bottom up: the QML items go before the engine, the engine
    // before the bridge and pictures it was given, and those before the core objects and the
    // device.
    test::TestDevice device;
    std::shared_ptr<QtCardLayout> layout = std::make_shared<QtCardLayout>();
    Canvas table{"Table"};
    SceneObject slot{"Hand0-0"};
    SceneObject board{"Board"};
    Card card{"2-12"};
    SceneBridge bridge{device.context};
    Pictures pictures;
    QQmlEngine engine;
    std::unique_ptr<QQuickItem> root;
};

TEST_F(QtCardLayoutTest, TheCoreReadsPlacesFromTheQmlLayout) {
    const Placement place = WorldPlacement(slot);
    // The slot's corner is (50, 200) and its size 60 by 84, so its centre is (50 + 30, 200 + 42) =
    // (80, 242). The rotation of 10 turns it about that centre and does not move it.
    EXPECT_EQ(place.Position, (Vec2{80, 242}));
    EXPECT_DOUBLE_EQ(place.Rotation, 10);
    EXPECT_EQ(place.Size, (Vec2{60, 84}));
    EXPECT_EQ(WorldPlacement(card).Position, (Vec2{80, 242}));  // the card sits in its slot

    Item("slot")->setX(100);  // the layout reflows: the core follows at once
    // The new centre is 100 + 30 = 130, read without a Flush in between.
    EXPECT_EQ(WorldPlacement(slot).Position, (Vec2{130, 242}));
}

TEST_F(QtCardLayoutTest, ACardIsDrawnInsideTheItemOfItsParentObject) {
    QQuickItem* drawn = CardItem();
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->parentItem(), Item("slot"));
    EXPECT_EQ(drawn->size(), QSizeF(60, 84));
    // The position is relative to the slot's item, so (0, 0) at the slot's size covers the slot
    // exactly, and the slot's rotation carries over to the card.
    EXPECT_EQ(drawn->position(), QPointF(0, 0));
}

TEST_F(QtCardLayoutTest, ADropFindsTheSmallestPlaceUnderThePointer) {
    // The board spans x 150 to 350 and y 50 to 170, so (250, 110) lies in both the board and the
    // canvas, and the smaller one wins. At (5, 5) only the canvas is left, and x = 500 is beyond
    // its width of 400.
    EXPECT_EQ(layout->ObjectAt({250, 110}, nullptr), &board);
    EXPECT_EQ(layout->ObjectAt({80, 242}, nullptr), &slot);
    EXPECT_EQ(layout->ObjectAt({80, 242}, &slot), &table);  // what is dragged is no target
    EXPECT_EQ(layout->ObjectAt({5, 5}, nullptr), &table);
    EXPECT_EQ(layout->ObjectAt({500, 5}, nullptr), nullptr);
}

TEST_F(QtCardLayoutTest, ADraggedCardFollowsThePointerAboveEverythingAndDropsOnTheBoard) {
    card.AddBehaviour<Draggable>();
    std::vector<std::string> dropped;
    // The callback moves the card to its new parent itself; returning true tells the core that the
    // drop was accepted.
    board.AddBehaviour<Droppable>().OnDropCb = [&](Card& c) {
        dropped.push_back(c.Name());
        c.SetParent(&board);
        return true;
    };
    SceneItem* item = bridge.find(QStringLiteral("2-12"));
    SceneItem* dragged = item->beginDrag();
    ASSERT_EQ(dragged, item);
    dragged->dragTo({250, 110});
    bridge.Flush();
    QQuickItem* drawn = CardItem();
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->parentItem(), Item("canvas"));  // flying and dragged cards are drawn on the canvas
    // The pointer holds the card by its centre, so the centre is compared and not the corner.
    EXPECT_EQ(drawn->mapToItem(Item("canvas"), QPointF(drawn->width() / 2, drawn->height() / 2)),
              QPointF(250, 110));
    // The dragged item is handed to placeAt so that the card under the pointer is not taken for
    // its own target.
    dragged->endDrag(bridge.placeAt({250, 110}, dragged));
    EXPECT_EQ(dropped, std::vector<std::string>{"2-12"});
    EXPECT_EQ(card.Parent(), &board);
}

TEST_F(QtCardLayoutTest, AStackThatArrangesItsCardsTellsTheCoreWhereEachCardAndTheNextOneLie) {
    QQuickItem* place = Item("board");
    // These are set from outside as a view would set them: Row makes the place arrange its cards,
    // and cardSize replaces the place's own 200 by 120 as the size of each card.
    place->setProperty("arrangement", TablePlace::Row);
    place->setProperty("cardSize", QSizeF(40, 56));
    card.SetParent(&board);
    bridge.Flush();
    // One card lies in the middle; the next one will lie a step to its right, at the card size.
    EXPECT_EQ(WorldPlacement(card).Position, (Vec2{250, 110}));
    // For an arranging place, the placement of the board object is where the next card will go,
    // not the middle of the place: 250 + 8 = 258 here, with the card's size.
    const Placement next = WorldPlacement(board);
    EXPECT_EQ(next.Position, (Vec2{258, 110}));
    EXPECT_EQ(next.Size, (Vec2{40, 56}));
    QQuickItem* drawn = CardItem();
    // Null here means the card is in neither the canvas nor the slot; the loop below then looks
    // for it in the board.
    ASSERT_EQ(drawn, nullptr);  // drawn inside the board's place, not the canvas or the slot
    for (QQuickItem* child : place->childItems())
        if (child->objectName() == QStringLiteral("card")) drawn = child;
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->mapToItem(Item("canvas"), QPointF(drawn->width() / 2, drawn->height() / 2)),
              QPointF(250, 110));
    EXPECT_EQ(drawn->size(), QSizeF(40, 56));
}

TEST_F(QtCardLayoutTest, ACardInASlotThatNoPlaceDrawsIsDrawnWhereTheCoreComposesIt) {
    SceneObject heapSlot{"BoardSlot"};
    heapSlot.SetParent(&board);
    // No TablePlace targets this slot, so its place comes from the core alone: the board's centre
    // (250, 110) plus (10, -5) gives (260, 105), and the board is not turned, so the rotation
    // stays 20.
    heapSlot.SetPosition({10, -5});
    heapSlot.SetRotation(20);
    card.SetParent(&heapSlot);
    bridge.Flush();
    QQuickItem* drawn = CardItem();
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->parentItem(), Item("canvas"));
    // Mapping the centre through an item turned by 20 degrees leaves rounding errors, hence the
    // tolerance below.
    const QPointF centre = drawn->mapToItem(Item("canvas"), QPointF(drawn->width() / 2, drawn->height() / 2));
    EXPECT_NEAR(centre.x(), 260, 0.01);
    EXPECT_NEAR(centre.y(), 105, 0.01);
    EXPECT_DOUBLE_EQ(drawn->rotation(), 20);
    EXPECT_TRUE(drawn->isVisible());
    // heapSlot is a local of this test while the card belongs to the fixture and lives longer, so
    // the card is moved out before its parent is destroyed.
    card.SetParent(&slot);  // the slot goes first
    bridge.Flush();
}

}  // namespace
}  // namespace cardroom
