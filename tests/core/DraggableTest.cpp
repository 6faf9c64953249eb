/*
 * Checks how a card is dragged from a hand to the table, with Pointer's BeginDrag, Drag and
 * EndDrag standing for one finger's gesture. PlayTable sets up a hand of draggable cards and a
 * board whose drop callback notes each question in decided and answers with accept. An accepted
 * card is moved to the board inside the callback, before EndDrag returns; a refused one goes back
 * to where it hung before the drag. The tests then look at the card's parent, its sibling index
 * and whether it blocks raycasts again.
 */
#include "Cards/Draggable.h"

#include <gtest/gtest.h>

#include "Cards/Card.h"
#include "Cards/CardLayout.h"
#include "Cards/CardStack.h"
#include "Cards/Clickable.h"
#include "Cards/Droppable.h"
#include "Cards/Pointer.h"
#include "Platform/Elements.h"
#include "TestDevice.h"

namespace cardroom {
namespace {

// This device's hand (cards side by side on its root) and the table centre with two slots, while a Play
// state waits for the human: every hand card is draggable and the board takes drops.
struct PlayTable : test::TestDevice {
    PlayTable() {
        hand.SetParent(&canvas);
        board.SetParent(&canvas);
        board.AreCardsShown = hand.AreCardsShown = true;
        // The order in Slots matters: the board's first card, 3-3, takes boardSlot0, so a card
        // played later is expected in boardSlot1.
        for (SceneObject* slot : {&boardSlot0, &boardSlot1}) {
            slot->SetParent(&board);
            board.Slots.push_back(slot);
        }
        layout->Set(hand, {{400, 650}, 0, {1, 1}, {300, 100}});
        layout->Set(boardSlot0, {{300, 300}, 0, {1, 1}, {80, 110}});
        CardLayout::Set(layout);
        hand.SetActive(true);
        board.SetActive(true);
        hand.Rebuild({{"Hand0", StringArray{"0-1", "0-2", "0-3"}}});
        board.Rebuild({{"Board", StringArray{"3-3"}}});
        // Draggable is added after Rebuild because the stack has no cards before it.
        for (Card* card : hand.Cards) card->AddBehaviour<Draggable>();
        // The callback captures this, so a PlayTable must stay where it was built. The question is
        // noted before accept is looked at, so refused drops are counted too, and the text tells
        // whether the card still hung on the canvas when it was asked.
        board.AddBehaviour<Droppable>().OnDropCb = [this](Card& card) {
            decided.push_back(card.Name() + (card.Parent() == &canvas ? " while dragged" : " elsewhere"));
            if (!accept) return false;
            // The Play state's handling: the card leaves its hand for the board, the affordances go.
            CardStack& from = *card.Stack;
            // from was bound before the move because card.Stack points to the board afterwards.
            // Both lists are changed before the move is started, as in the other moves made by
            // hand below.
            std::erase(from.Cards, &card);
            board.Cards.push_back(&card);
            // The played card has already left from.Cards, so this loop misses it and it needs the
            // separate call that follows.
            for (Card* c : from.Cards) c->RemoveBehaviour<Draggable>();
            card.RemoveBehaviour<Draggable>();
            // A started task runs at once up to its first wait, so the tests can read the card's
            // new parent without running a frame.
            owner.StartTask(card.InstantMove(board));
            return true;
        };
    }
    // Indexes the hand as it is now: once card 1 has been played, HandCard(1) is the card that
    // used to be third.
    Card& HandCard(int i) { return *hand.Cards[static_cast<std::size_t>(i)]; }
    // One whole gesture as the view reports it.
    void DragTo(Card& card, Vec2 point, SceneObject* over) {
        // over is the object the finger is released on, nullptr for nothing. If the card cannot be
        // dragged, the assertion ends the gesture here and EndDrag is not sent.
        SceneObject* dragged = Pointer::BeginDrag(card);
        ASSERT_EQ(dragged, &card);
        Pointer::Drag(card, point);
        Pointer::EndDrag(card, over);
    }

    std::shared_ptr<FixedCardLayout> layout = std::make_shared<FixedCardLayout>();
    Canvas canvas{"Table"};
    CardStack hand{"Hand0"};
    CardStack board{"Board"};
    SceneObject boardSlot0{"BoardSlot0"}, boardSlot1{"BoardSlot1"};
    // Declared after the canvas, stacks and slots, so it is destroyed before them and a move it
    // still runs is stopped while its target exists.
    SceneObject owner{"Play"};
    std::vector<std::string> decided;
    bool accept = true;
};

TEST(Draggable, FollowsThePointerAboveEverythingAndLetsHitsPassThroughWhileDragged) {
    PlayTable t;
    Card& card = t.HandCard(1);
    const Vec2 size = card.Transform().Size;
    ASSERT_EQ(Pointer::BeginDrag(card), &card);
    EXPECT_EQ(card.Parent(), &t.canvas);
    // The last child is drawn on top of its siblings.
    EXPECT_EQ(t.canvas.Children().back(), &card);
    // The middle card of three sits at {0, 0} in a hand placed at {400, 650}. Moving it under the
    // canvas must change its local position so that the place on screen stays {400, 650}.
    EXPECT_EQ(WorldPlacement(card).Position, (Vec2{400, 650})) << "it keeps its place on screen";
    // If the dragged card blocked raycasts, the hit test under the finger would find the card
    // itself instead of the table.
    EXPECT_FALSE(card.GetBehaviour<CanvasGroup>()->BlocksRaycasts());
    Pointer::Drag(card, {120, 80});
    EXPECT_EQ(WorldPlacement(card).Position, (Vec2{120, 80}));
    EXPECT_EQ(card.Transform().Size, size);
    Pointer::EndDrag(card, nullptr);
    EXPECT_TRUE(card.GetBehaviour<CanvasGroup>()->BlocksRaycasts());
}

TEST(Draggable, ADragThatEndsOverNothingOrIsRefusedPutsTheCardBackAtItsOldPlaceInTheHand) {
    for (bool overTable : {false, true}) {
        PlayTable t;
        t.accept = false;
        Card& card = t.HandCard(1);
        // Shifts the card off its place first. The return is expected at {0, 0}, so the card goes
        // back to its place in the layout and not to the point where the drag began.
        card.SetPosition({7, 7});
        t.DragTo(card, {300, 300}, overTable ? &t.board : nullptr);
        EXPECT_EQ(card.Parent(), &t.hand) << overTable;
        EXPECT_EQ(card.SiblingIndex(), 1) << overTable;
        EXPECT_EQ(card.Transform().Position, (Vec2{0, 0})) << overTable;
        EXPECT_EQ(card.Transform().Scale, (Vec2{1, 1})) << overTable;
        EXPECT_EQ(t.hand.Serialize(), (StringArray{"0-1", "0-2", "0-3"})) << overTable;
        // The callback is asked once when the card is released over the board, and not at all when
        // it is released over nothing.
        EXPECT_EQ(t.decided,
                  overTable ? std::vector<std::string>{"0-2 while dragged"} : std::vector<std::string>{});
    }
}

TEST(Draggable, TheDropReachesTheTableBeforeTheDragEndsAndAnAcceptedCardStaysWhereThePlayPutIt) {
    PlayTable t;
    Card& card = t.HandCard(2);
    // Dropped on the board's card: the drop goes up to the board.
    t.DragTo(card, {300, 300}, t.board.Cards[0]);
    EXPECT_EQ(t.decided, std::vector<std::string>{"0-3 while dragged"});
    EXPECT_EQ(card.Parent(), &t.boardSlot1);
    EXPECT_EQ(card.Stack, &t.board);
    EXPECT_EQ(t.board.Serialize(), (StringArray{"3-3", "0-3"}));
    EXPECT_EQ(card.GetBehaviour<Draggable>(), nullptr);
    // The callback has removed Draggable by the time the drag ends, yet the card must block
    // raycasts again or it could no longer be hit.
    EXPECT_TRUE(card.GetBehaviour<CanvasGroup>()->BlocksRaycasts());
    // The affordances are gone: the other cards do not move.
    EXPECT_EQ(Pointer::BeginDrag(t.HandCard(0)), nullptr);
    // The release of a drag that never began: the board is not asked and decided keeps its single
    // entry.
    Pointer::EndDrag(t.HandCard(0), &t.board);
    EXPECT_EQ(t.HandCard(0).Parent(), &t.hand);
    EXPECT_EQ(t.decided.size(), 1u);
}

TEST(Draggable, ADropOnALaterDragIsAskedAgainAndAnEarlierDropCountsForNothing) {
    PlayTable t;
    t.accept = false;
    Card& card = t.HandCard(0);
    t.DragTo(card, {300, 300}, &t.board);
    // From here the board would accept, so a drop left over from the first drag would show up as a
    // card on the board.
    t.accept = true;
    t.DragTo(card, {0, 0}, nullptr);
    EXPECT_EQ(card.Parent(), &t.hand) << "the refused drop's callback was cleared when the next drag began";
    EXPECT_EQ(t.decided.size(), 1u);
}

TEST(Draggable, ADragUnderWayWhenThePlayRemovesTheAffordancesReturnsTheCardUnlessAMoveTookIt) {
    PlayTable t;
    Card& held = t.HandCard(0);
    Card& played = t.HandCard(2);
    // Two cards are dragged at the same time, so the state of a drag has to be kept per card.
    Pointer::BeginDrag(held);
    Pointer::BeginDrag(played);
    Pointer::Drag(held, {10, 10});
    // The turn times out: the default move plays the card still dragged by the other finger, and the
    // Play state removes every affordance.
    std::erase(t.hand.Cards, &played);
    t.board.Cards.push_back(&played);
    t.context.Advance(0.1);
    // The move is started before the behaviours are removed. Removing Draggable returns a dragged
    // card to its hand, except one that a move has already taken, such as this one.
    t.owner.StartTask(played.MoveTo(t.board));
    for (Card* c : {&held, &played}) c->RemoveBehaviour<Draggable>();
    EXPECT_EQ(held.Parent(), &t.hand);
    EXPECT_EQ(held.SiblingIndex(), 0);
    EXPECT_TRUE(held.GetBehaviour<CanvasGroup>()->BlocksRaycasts());
    EXPECT_TRUE(played.InFlight());
    // Both fingers are lifted late, after the affordances have gone, and neither release may reach
    // the board's callback.
    Pointer::EndDrag(held, &t.board);
    Pointer::EndDrag(played, &t.board);
    EXPECT_TRUE(t.decided.empty());
    t.context.RunFor(1.0);
    EXPECT_EQ(played.Parent(), &t.boardSlot1);
}

TEST(Draggable, ACardDraggedOutOfASlotFreesThatSlotWhenPlayedAndKeepsItWhenRefused) {
    for (bool accept : {false, true}) {
        PlayTable t;
        t.accept = accept;
        CardStack seat("Hand1");
        SceneObject seatSlot0("Hand1Slot0"), seatSlot1("Hand1Slot1");
        seat.SetParent(&t.canvas);
        seat.AreCardsShown = true;
        for (SceneObject* slot : {&seatSlot0, &seatSlot1}) {
            slot->SetParent(&seat);
            seat.Slots.push_back(slot);
        }
        seat.SetActive(true);
        seat.Rebuild({{"Hand1", StringArray{"1-1", "1-2"}}});
        Card& card = *seat.Cards[0];
        card.AddBehaviour<Draggable>();
        t.DragTo(card, {300, 300}, &t.board);
        // A refused card returns to the slot it was taken from, not just to the seat.
        EXPECT_EQ(card.Parent(), accept ? &t.boardSlot1 : &seatSlot0) << accept;
        EXPECT_EQ(card.SiblingIndex(), 0) << accept;
        EXPECT_EQ(seat.IsSlotFree(&seatSlot0), accept) << accept;
        if (!accept) continue;
        // The board's own card goes to the seat: it takes the slot the played card left.
        Card& next = *t.board.Cards[0];
        std::erase(t.board.Cards, &next);
        seat.Cards.push_back(&next);
        // seatSlot1 is still held by 1-2, so the slot the played card left is the free one.
        t.owner.StartTask(next.InstantMove(seat));
        EXPECT_EQ(next.Parent(), &seatSlot0);
        EXPECT_TRUE(t.board.IsSlotFree(&t.boardSlot0));
        EXPECT_FALSE(seat.IsSlotFree(&seatSlot1));
    }
}

TEST(Draggable, AClickPlaysACardTheWayADropOnTheTableWould) {
    PlayTable t;
    Card& card = t.HandCard(1);
    auto& onDrop = t.board.GetBehaviour<Droppable>()->OnDropCb;
    // The click runs the same callback as a drop. No drag has moved the card to the canvas, hence
    // the note "elsewhere".
    card.AddBehaviour<Clickable>().OnClickCb = [&onDrop, &card] { onDrop(card); };
    Pointer::Click(card);
    EXPECT_EQ(t.decided, std::vector<std::string>{"0-2 elsewhere"});
    EXPECT_EQ(card.Parent(), &t.boardSlot1);
}

}  // namespace
}  // namespace cardroom
