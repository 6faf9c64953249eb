/*
 * Checks the bridge between the core's scene objects and the items QML shows for them. Changes
 * made in the core are collected and reach an item's signals at Flush, once per property, whereas
 * an action on an item goes straight to the core and shows its result at once. Items are looked up
 * by object name, follow their object's parent, and are deleted through Qt's event queue after the
 * object is gone. Tests therefore take a spy first, change the core, flush, and then count.
 */
#include "Scene/SceneBridge.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>
#include <memory>

#include "Cards/Card.h"
#include "Cards/Clickable.h"
#include "Cards/Draggable.h"
#include "Cards/Droppable.h"
#include "Platform/Elements.h"
#include "Scene/ElementItems.h"
#include "Scene/SceneChildren.h"
#include "Scene/SceneItem.h"
#include "TestDevice.h"

namespace cardroom {
namespace {

class SceneBridgeTest : public ::testing::Test {
protected:
    // Gives null both when no object has the name and when its item is of another kind, so a
    // lookup that succeeds also proves the type of the item.
    template <class Item>
    Item* Find(const char* name) {
        return qobject_cast<Item*>(bridge.find(QString::fromUtf8(name)));
    }
    // No event loop runs in these tests, so an object marked with deleteLater would stay. This
    // delivers the pending deletions for all objects at once.
    static void DeleteLater() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Declared before the bridge, which is built on this device's context and is destroyed first.
    test::TestDevice device;
    SceneBridge bridge{device.context};
};

TEST_F(SceneBridgeTest, AnItemShowsTheFramesChangesOnceAtTheFlush) {
    Text score("Score");
    auto* item = Find<TextItem>("Score");
    ASSERT_NE(item, nullptr);
    QSignalSpy text(item, &TextItem::textChanged);
    QSignalSpy color(item, &TextItem::colorChanged);
    QSignalSpy transform(item, &SceneItem::transformChanged);

    score.SetText("10");
    score.SetText("12");
    score.SetPosition({3, 4});
    EXPECT_EQ(text.count(), 0);  // nothing is shown in the middle of a frame
    bridge.Flush();
    // Two SetText calls in one frame make one signal, and it carries the last value, "12". The
    // colour was not touched, so its signal stays silent.
    EXPECT_EQ(text.count(), 1);
    EXPECT_EQ(item->text(), QStringLiteral("12"));
    EXPECT_EQ(transform.count(), 1);
    EXPECT_EQ(item->position(), QPointF(3, 4));
    EXPECT_EQ(color.count(), 0);

    score.SetText("12");  // no change
    bridge.Flush();
    EXPECT_EQ(text.count(), 1);
}

TEST_F(SceneBridgeTest, AnItemIsGoneSoonAfterItsObject) {
    auto button = std::make_unique<Button>("Exit");
    // QPointer turns null by itself when the item is deleted, so the end of the item can be
    // checked without touching freed memory.
    QPointer<SceneItem> item = bridge.find(QStringLiteral("Exit"));
    ASSERT_TRUE(item);
    QSignalSpy alive(item.data(), &SceneItem::aliveChanged);

    button.reset();
    // The loss of the object is reported right away, without a Flush. The item itself lives on
    // until the deferred deletion, so QML that still holds it can ask alive().
    EXPECT_EQ(alive.count(), 1);
    EXPECT_FALSE(item->alive());
    EXPECT_EQ(item->Object(), nullptr);
    qobject_cast<ButtonItem*>(item.data())->click();  // a late click on a gone object does nothing
    DeleteLater();
    EXPECT_TRUE(item.isNull());
    EXPECT_EQ(bridge.find(QStringLiteral("Exit")), nullptr);
}

TEST_F(SceneBridgeTest, ActiveFollowsTheAncestors) {
    SceneObject panel("Panel");
    Text label("Label");
    label.SetParent(&panel);
    auto* item = Find<TextItem>("Label");
    ASSERT_TRUE(item->active());
    QSignalSpy active(item, &SceneItem::activeChanged);
    QSignalSpy activeSelf(item, &SceneItem::activeSelfChanged);

    panel.SetActive(false);
    bridge.Flush();
    // active() combines the object's own flag with those of its ancestors, while activeSelf() is
    // the own flag alone. Hiding the panel therefore changes only the first for the label.
    EXPECT_FALSE(item->active());
    EXPECT_TRUE(item->activeSelf());
    EXPECT_EQ(active.count(), 1);
    EXPECT_EQ(activeSelf.count(), 0);

    label.SetParent(nullptr);  // out from under the hidden panel
    bridge.Flush();
    EXPECT_TRUE(item->active());
    EXPECT_EQ(item->parentItem(), nullptr);
}

TEST_F(SceneBridgeTest, FindSeesObjectsMadeAfterTheFirstLookUp) {
    EXPECT_EQ(bridge.find(QStringLiteral("Later")), nullptr);
    // The signal tells a view whose find came back null that looking again may now succeed. It
    // comes once, at the Flush after the object was made.
    QSignalSpy revision(&bridge, &SceneBridge::revisionChanged);
    Text later("Later");
    bridge.Flush();
    EXPECT_EQ(revision.count(), 1);
    EXPECT_NE(Find<TextItem>("Later"), nullptr);
}

TEST_F(SceneBridgeTest, ActionsReachTheCoreWithTheObjectsDeviceCurrent) {
    Button play("Play");
    Toggle sound("Sound");
    InputField name("Name");
    name.SetCharacterLimit(4);
    Dropdown speed("Speed");
    speed.SetOptions({"normal", "fast"});
    std::vector<std::string> clickedOn;
    // Records which device is current inside the callback, not just that a click came.
    play.OnClick.Connect([&] { clickedOn.push_back(DeviceContext::Current().Name()); });

    // Constructing this makes it the current device. The clicks must still be recorded as "test",
    // so the items have to switch to their own device before they call the core.
    test::TestDevice other("other");  // another device is current when the player acts
    Find<ButtonItem>("Play")->click();
    EXPECT_EQ(clickedOn, std::vector<std::string>{"test"});

    {
        // This call goes to the core directly and not through an item, so the test has to make the
        // right device current itself.
        DeviceScope scope(device.context);
        play.SetInteractable(false);
    }
    auto* button = Find<ButtonItem>("Play");
    QSignalSpy interactable(button, &ButtonItem::interactableChanged);
    bridge.Flush();
    EXPECT_EQ(interactable.count(), 1);
    button->click();  // the core refuses clicks on a button that is not interactable
    EXPECT_EQ(clickedOn.size(), 1u);

    auto* toggle = Find<ToggleItem>("Sound");
    QSignalSpy isOn(toggle, &ToggleItem::isOnChanged);
    toggle->click();
    EXPECT_TRUE(sound.IsOn());
    EXPECT_EQ(isOn.count(), 1);  // an action shows its changes at once

    auto* field = Find<InputFieldItem>("Name");
    QSignalSpy text(field, &InputFieldItem::textChanged);
    // The limit counts characters, not bytes: "Žiga" is 4 characters but 5 bytes in UTF-8, and it
    // is kept whole.
    field->setText(QStringLiteral("Žiga Novak"));
    EXPECT_EQ(name.Value(), "Žiga");
    EXPECT_EQ(field->text(), QStringLiteral("Žiga"));
    EXPECT_GE(text.count(), 1);

    auto* dropdown = Find<DropdownItem>("Speed");
    // An index past the end lands on the last option: with two options, 9 becomes 1.
    dropdown->select(9);
    EXPECT_EQ(speed.Value(), 1);
    EXPECT_EQ(dropdown->value(), 1);
    EXPECT_EQ(dropdown->options(), (QStringList{QStringLiteral("normal"), QStringLiteral("fast")}));
}

TEST_F(SceneBridgeTest, ChildrenRowsFollowTheCoresOrderWithoutResets) {
    SceneObject hand("Hand0");
    std::vector<std::unique_ptr<SceneObject>> cards;
    for (const char* name : {"0-1", "1-2", "2-3"}) {
        cards.push_back(std::make_unique<SceneObject>(name));
        cards.back()->SetParent(&hand);
    }
    SceneObject board("Board");
    auto* model = bridge.find(QStringLiteral("Hand0"))->childItems();
    // Watches every change signal of the model from here on and aborts the program if they do not
    // fit the rows, so mistakes inside a Flush are caught too.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy moves(model, &QAbstractItemModel::rowsMoved);
    auto rows = [&] {
        std::vector<std::string> names;
        for (int row = 0; row < model->rowCount(); ++row)
            names.push_back(
                model->data(model->index(row, 0), SceneChildren::NameRole).toString().toStdString());
        return names;
    };
    auto core = [&] {
        std::vector<std::string> names;
        for (SceneObject* child : hand.Children()) names.push_back(child->Name());
        return names;
    };
    EXPECT_EQ(rows(), core());

    // Moving the third card to the front turns 0-1, 1-2, 2-3 into 2-3, 0-1, 1-2. It must arrive as
    // a move of rows, so that a view can keep its delegates.
    cards[2]->SetSiblingIndex(0);
    bridge.Flush();
    EXPECT_EQ(rows(), (std::vector<std::string>{"2-3", "0-1", "1-2"}));
    EXPECT_GE(moves.count(), 1);

    // Three kinds of change fall into one Flush. From 2-3, 0-1, 1-2 the first card played leaves
    // 2-3, 1-2; the drawn card goes in at index 1, giving 2-3, 3-4, 1-2; destroying 1-2 leaves
    // 2-3, 3-4.
    cards[0]->SetParent(&board);  // played onto the board
    SceneObject drawn("3-4");
    drawn.SetParent(&hand);  // drawn from the deck
    drawn.SetSiblingIndex(1);
    cards[1].reset();  // destroyed
    bridge.Flush();
    EXPECT_EQ(rows(), core());
    EXPECT_EQ(rows(), (std::vector<std::string>{"2-3", "3-4"}));
    // A reset would make a view throw away and rebuild all its delegates, so even this mixed
    // change must come as single row changes.
    EXPECT_EQ(resets.count(), 0);
    // The card that stayed in the hand keeps the same item through all the changes.
    auto* first = model->data(model->index(0, 0), SceneChildren::ItemRole).value<SceneItem*>();
    EXPECT_EQ(first, bridge.ExistingItem(cards[2].get()));
}

TEST_F(SceneBridgeTest, ChildFindsADescendantByName) {
    SceneObject lobby("Lobby");
    SceneObject panel("Panel");
    Button create("CreateButton");
    panel.SetParent(&lobby);
    create.SetParent(&panel);
    Button elsewhere("Other");
    auto* item = bridge.find(QStringLiteral("Lobby"));
    // The button is two levels down, so the search goes deeper than direct children. It also stops
    // at the lobby's own descendants: "Other" exists in the scene but is not found from here.
    SceneItem* found = item->child(QStringLiteral("CreateButton"));
    EXPECT_EQ(found, bridge.ExistingItem(&create));
    // Without this check the comparison above would also hold if both sides were null.
    EXPECT_NE(found, nullptr);
    EXPECT_EQ(item->child(QStringLiteral("Other")), nullptr);
}

TEST_F(SceneBridgeTest, PointerGesturesGoToTheCoresAffordances) {
    SceneObject hand("Hand0");
    SceneObject board("Board");
    Card card("2-12");
    card.SetParent(&hand);
    int clicks = 0;
    card.AddBehaviour<Clickable>().OnClickCb = [&] { ++clicks; };
    std::vector<std::string> dropped;
    // Captured by reference and left false, so the board refuses the card; the callback still
    // records that it was asked.
    bool accept = false;
    board.AddBehaviour<Droppable>().OnDropCb = [&](Card& c) {
        dropped.push_back(c.Name());
        return accept;
    };
    card.AddBehaviour<Draggable>();
    auto* item = bridge.find(QStringLiteral("2-12"));
    auto* boardItem = bridge.find(QStringLiteral("Board"));

    item->pointerClick();
    EXPECT_EQ(clicks, 1);

    SceneItem* dragged = item->beginDrag();
    ASSERT_EQ(dragged, item);
    dragged->dragTo(QPointF(40, 50));
    EXPECT_EQ(dragged->position(), QPointF(40, 50));  // the core put the card under the pointer
    dragged->endDrag(boardItem);                      // refused: back in the hand
    EXPECT_EQ(dropped, std::vector<std::string>{"2-12"});
    // After a refusal the card has its old parent again, and its item is back under the hand's
    // item.
    EXPECT_EQ(card.Parent(), &hand);
    EXPECT_EQ(item->parentItem(), bridge.find(QStringLiteral("Hand0")));

    card.RemoveBehaviour<Clickable>();
    item->pointerClick();  // without the affordance a click does nothing
    EXPECT_EQ(clicks, 1);
    SceneObject plain("Plain");
    // beginDrag gives null for an object without a Draggable, so a caller must check the result
    // before it calls dragTo.
    EXPECT_EQ(bridge.find(QStringLiteral("Plain"))->beginDrag(), nullptr);
}

}  // namespace
}  // namespace cardroom
