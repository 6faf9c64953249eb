/*
 * Checks how a messy stack gives each card a slot of its own with a random offset and tilt, and
 * how it pools the slots of cards that leave. The fixture holds a deck of four cards and a heap
 * whose slot template counts its calls, so a test can tell a new slot from a reused one. Cards
 * travel between the two through one helper, and the tests then look at the slots under the heap's
 * root.
 */
#include "Cards/MessyStack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "Cards/Card.h"
#include "TestDevice.h"

namespace cardroom {
namespace {

struct Heap : test::TestDevice {
    Heap() {
        deck.SetParent(&table);
        heap.SetParent(&table);
        heap.Root = &heapRoot;
        heapRoot.SetParent(&heap);
        // The lambda keeps a pointer to this fixture, so a Heap must stay where it was built.
        heap.SlotTemplate = [this] {
            ++copies;
            auto slot = std::make_unique<SceneObject>("HeapSlot");
            slot->SetSize({50, 70});
            return slot;
        };
        deck.Rebuild({{"Deck", StringArray{"0-0", "0-1", "0-2", "0-3"}}});
    }
    // Needs at least one card in the source stack. The card changes lists before its move starts,
    // and the tests look at the result without running any frames, so InstantMove has to finish
    // within StartTask.
    void MoveTop(CardStack& from, CardStack& to) {
        Card* card = from.Cards.back();
        from.Cards.pop_back();
        to.Cards.push_back(card);
        owner.StartTask(card->InstantMove(to));
    }
    SceneObject table{"Table"};
    CardStack deck{"Deck"};
    MessyStack heap{"Board"};
    SceneObject heapRoot{"BoardRoot"};
    SceneObject owner{"State"};
    int copies = 0;
};

TEST(MessyStack, MakesEachSlotUnderItsRootWithARandomOffsetWithinThirtyAndAWholeTilt) {
    Heap h;
    std::set<double> tilts;
    for (int i = 0; i < 4; ++i) h.MoveTop(h.deck, h.heap);
    ASSERT_EQ(h.heapRoot.Children().size(), 4u);
    EXPECT_EQ(h.copies, 4);
    for (SceneObject* slot : h.heapRoot.Children()) {
        const Transform& t = slot->Transform();
        EXPECT_LE(std::hypot(t.Position.x, t.Position.y), 30.0);
        EXPECT_GE(t.Rotation, -30);
        EXPECT_LE(t.Rotation, 29);
        EXPECT_EQ(t.Rotation, std::round(t.Rotation));
        tilts.insert(t.Rotation);
        ASSERT_EQ(slot->Children().size(), 1u);
        EXPECT_EQ(slot->Children()[0]->Transform().Size, (Vec2{50, 70})) << "the card fills its slot";
    }
    // The tilts are random whole numbers, so this asks only that the four are not all equal.
    EXPECT_GT(tilts.size(), 1u) << "a heap should look thrown";
}

TEST(MessyStack, ReusesReleasedSlotsOldestFirstOnTopAndWhereTheyWere) {
    Heap h;
    for (int i = 0; i < 3; ++i) h.MoveTop(h.deck, h.heap);
    const std::vector<SceneObject*> made = h.heapRoot.Children();
    std::vector<Transform> places;
    for (SceneObject* slot : made) places.push_back(slot->Transform());
    // The two newest cards go back to the deck, the newest first: its slot is pooled first.
    h.MoveTop(h.heap, h.deck);
    h.MoveTop(h.heap, h.deck);
    EXPECT_EQ(h.heap.SlotsPooled(), 2u);
    h.MoveTop(h.deck, h.heap);
    EXPECT_EQ(h.copies, 3) << "no new slot while one is pooled";
    EXPECT_EQ(h.heap.Cards.back()->Parent(), made[2]);
    EXPECT_EQ(h.heapRoot.Children().back(), made[2]) << "drawn on top";
    EXPECT_EQ(made[2]->Transform(), places[2]) << "keeps its offset and tilt";
    h.MoveTop(h.deck, h.heap);
    EXPECT_EQ(h.heap.Cards.back()->Parent(), made[1]);
    h.MoveTop(h.deck, h.heap);
    EXPECT_EQ(h.copies, 4);
}

TEST(MessyStack, ARebuildLaysTheCardsIntoTheSlotsItAlreadyMade) {
    Heap h;
    h.heap.Rebuild({{"Board", StringArray{"1-0", "1-1"}}});
    EXPECT_EQ(h.copies, 2);
    // The two slots of the first rebuild are used again and only the third card needs a new one,
    // so the count goes from 2 to 3, not to 5.
    h.heap.Rebuild({{"Board", StringArray{"2-0", "2-1", "2-2"}}});
    EXPECT_EQ(h.copies, 3);
    EXPECT_EQ(h.heap.SlotsMade(), 3u);
    EXPECT_EQ(h.heap.Serialize(), (StringArray{"2-0", "2-1", "2-2"}));
}

}  // namespace
}  // namespace cardroom
