/*
 * Checks how a stack turns the list of card names under its own name in the room into card
 * objects, and how it writes that list back. Rebuild clears the old cards, checks the whole value
 * and then makes one card per name, placing each in the first free slot or, without slots, on the
 * stack's root. Activating a stack rebuilds it from the room and deactivating it destroys its
 * cards. In a move the lists are changed and written before the card objects follow, so the
 * written value and the places must agree.
 */
#include "Cards/CardStack.h"

#include <gtest/gtest.h>

#include <memory>

#include "Cards/Card.h"
#include "Core/Sprites.h"
#include "Platform/Elements.h"
#include "Platform/Frames.h"
#include "Platform/Resources.h"
#include "RoomService/RoomService.h"
#include "TestDevice.h"

namespace cardroom {
namespace {

// A stack with three slots (or none) on a table canvas.
struct SlottedStack {
    // The slots are owned by slotObjects while the stack holds plain pointers to them. Their names
    // count from Slot0 in each table, which lets a test compare places across two tables.
    explicit SlottedStack(int slots, std::string name = "Board") : stack(std::move(name)) {
        stack.SetParent(&table);
        for (int i = 0; i < slots; ++i) {
            slotObjects.push_back(std::make_unique<SceneObject>("Slot" + std::to_string(i)));
            slotObjects.back()->SetParent(&stack);
            slotObjects.back()->SetSize({50, 70});
            stack.Slots.push_back(slotObjects.back().get());
        }
    }
    SceneObject* Slot(int i) const { return slotObjects[static_cast<std::size_t>(i)].get(); }

    Canvas table{"Table"};
    CardStack stack;
    std::vector<std::unique_ptr<SceneObject>> slotObjects;
};

TEST(CardStack, BuildsItsCardsFromTheRoomValueUnderItsNameFaceUpOrDown) {
    test::TestDevice device;
    for (bool shown : {true, false}) {
        SlottedStack board(3);
        board.stack.AreCardsShown = shown;
        // The Deck entry is there to be ignored: the stack reads only the key that equals its
        // name.
        board.stack.Rebuild({{"Board", StringArray{"0-12", "1-8"}}, {"Deck", StringArray{"3-0"}}});
        ASSERT_EQ(board.stack.Cards.size(), 2u);
        const Card& ace = *board.stack.Cards[0];
        EXPECT_EQ(ace.Name(), "0-12");
        EXPECT_EQ(ace.Suit(), CardSuit::Club);
        EXPECT_EQ(ace.Rank(), CardRank::Ace);
        EXPECT_EQ(ace.Stack, &board.stack);
        EXPECT_EQ(ace.Parent(), board.Slot(0));
        EXPECT_EQ(board.stack.Cards[1]->Parent(), board.Slot(1));
        EXPECT_EQ(ace.Transform().Size, (Vec2{50, 70})) << "a card fills its slot";
        for (const Card* card : board.stack.Cards) {
            EXPECT_EQ(card->IsShown(), shown);
            EXPECT_EQ(card->Sprite(),
                      shown ? Sprites::GetCard(card->Suit(), card->Rank()).Name : Sprites::CardBack().Name);
        }
        EXPECT_EQ(board.stack.Serialize(), (StringArray{"0-12", "1-8"}));
        PropertyTable props;
        board.stack.AddTo(props);
        EXPECT_EQ(props.GetStringArray("Board"), (StringArray{"0-12", "1-8"}));
    }
}

// A missing key and a value of another type both count as no cards, not as an error.
TEST(CardStack, StaysEmptyWithoutItsKeyOrWithAValueThatIsNoList) {
    test::TestDevice device;
    SlottedStack board(3);
    board.stack.Rebuild({{"Deck", StringArray{"0-12"}}});
    EXPECT_TRUE(board.stack.Cards.empty());
    board.stack.Rebuild({{"Board", std::int32_t{3}}});
    EXPECT_TRUE(board.stack.Cards.empty());
    EXPECT_EQ(board.stack.Serialize(), StringArray{});
}

// The value is refused as a whole: one bad name, one card too many or one card twice, and not even
// the good names before it become cards.
TEST(CardStack, RefusesARoomValueItCannotLayOutBeforeMakingAnyCard) {
    test::TestDevice device;
    const StringArray bad[] = {
        {"0-12", "King of Hearts"},    // not a reference
        {"0-12", "0-13"},              // no such rank
        {"0-12", "1-8", "0-12"},       // the same card twice
        {"0-1", "0-2", "0-3", "0-4"},  // four cards for three slots
    };
    for (const auto& value : bad) {
        SlottedStack board(3);
        // Lays a valid card first, so that the failed rebuild has an old card to clear and a slot
        // to give back.
        board.stack.Rebuild({{"Board", StringArray{"2-2"}}});
        EXPECT_THROW(board.stack.Rebuild({{"Board", value}}), BadStackValue) << value.back();
        EXPECT_TRUE(board.stack.Cards.empty());
        EXPECT_TRUE(board.stack.IsSlotFree(board.Slot(0)));
        EXPECT_TRUE(board.Slot(0)->Children().empty()) << "the old card left its slot";
    }
    SlottedStack board(3);
    try {
        board.stack.Rebuild({{"Board", StringArray{"9-9"}}});
        FAIL();
    } catch (const BadStackValue& e) {
        // The message must quote both the stack and the bad name, or a broken room value could not
        // be traced.
        EXPECT_NE(std::string(e.what()).find("\"Board\""), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("\"9-9\""), std::string::npos) << e.what();
    }
}

TEST(CardStack, UsesItsSlotsInOrderAndGivesAFreedSlotToTheNextCard) {
    test::TestDevice device;
    SlottedStack board(3);
    EXPECT_EQ(board.stack.ReserveSlot(), board.Slot(0));
    EXPECT_EQ(board.stack.ReserveSlot(), board.Slot(1));
    EXPECT_EQ(board.stack.ReserveSlot(), board.Slot(2));
    EXPECT_THROW(board.stack.ReserveSlot(), std::logic_error);
    // With all three slots taken, freeing the middle one makes it the only choice, so the next
    // card gets slot 1 and the stack is full again.
    board.stack.ReleaseSlot(board.Slot(1));
    EXPECT_TRUE(board.stack.IsSlotFree(board.Slot(1)));
    EXPECT_EQ(board.stack.ReserveSlot(), board.Slot(1));
    // Null is accepted and frees nothing, as the throw on the next line proves.
    board.stack.ReleaseSlot(nullptr);  // a card that had no slot
    EXPECT_THROW(board.stack.ReserveSlot(), std::logic_error);
}

TEST(CardStack, WithoutSlotsPutsEveryCardOnItsRoot) {
    test::TestDevice device;
    SlottedStack deck(0, "Deck");
    deck.stack.Rebuild({{"Deck", StringArray{"0-0", "0-1", "0-2"}}});
    for (const Card* card : deck.stack.Cards) EXPECT_EQ(card->Parent(), &deck.stack);
    // A stack is its own root until another is set.
    EXPECT_EQ(deck.stack.Root, &deck.stack);
    SceneObject root("Root");
    SlottedStack pile(0, "Pile0");
    pile.stack.Root = &root;
    pile.stack.Rebuild({{"Pile0", StringArray{"1-1", "1-2"}}});
    EXPECT_EQ(root.Children().size(), 2u);
    // Without slots there is nothing to run out of: the root is handed out although two cards
    // already lie on it.
    EXPECT_EQ(pile.stack.ReserveSlot(), &root);
}

TEST(CardStack, IsMadeInactiveAndBuildsFromTheRoomWhenActivatedAndDestroysItsCardsWhenDeactivated) {
    test::TestDevice device;
    RoomService& room = RoomService::Of(device.context);
    // Offline mode lets the test have a room without a server; a frame is run after this step and
    // after the room is created, before the room is used.
    room.SetOfflineMode(true);
    device.context.RunFrame();
    RoomOptions options;
    // These properties are what the stack reads when it is activated, since no value is handed to
    // it directly.
    options.initialProperties = {{"Hand0", StringArray{"2-11", "3-0"}}};
    room.CreateRoom(std::nullopt, options);
    device.context.RunFrame();
    ASSERT_TRUE(room.InRoom());

    SlottedStack hand(3, "Hand0");
    Text caption("Caption");
    caption.SetText("12");
    hand.stack.Text = &caption;
    EXPECT_FALSE(hand.stack.ActiveSelf());
    EXPECT_TRUE(hand.stack.Cards.empty());
    hand.stack.SetActive(true);
    ASSERT_EQ(hand.stack.Serialize(), (StringArray{"2-11", "3-0"}));
    // This pointer is kept past the deactivation on purpose, to follow what happens to the card.
    Card* king = hand.stack.Cards[0];
    EXPECT_TRUE(king->ActiveInHierarchy());
    EXPECT_EQ(device.context.Scene().Find("2-11"), king);

    hand.stack.SetActive(false);
    EXPECT_EQ(caption.Value(), "");
    EXPECT_TRUE(hand.stack.Cards.empty());
    // The card can still be read here, because it is only switched off at once and destroyed by
    // the coming frame. After that frame the pointer may be compared but not followed.
    EXPECT_FALSE(king->ActiveSelf());
    device.context.RunFrame();
    EXPECT_FALSE(device.context.Scene().Owns(king));
    EXPECT_EQ(device.context.Scene().Find("2-11"), nullptr);

    // A second activation rebuilds from the room again, into free slots.
    hand.stack.SetActive(true);
    EXPECT_EQ(hand.stack.Serialize(), (StringArray{"2-11", "3-0"}));
    // Slot 0 is used again, so the deactivation gave back the slots along with the cards.
    EXPECT_EQ(hand.stack.Cards[0]->Parent(), hand.Slot(0));
}

// The list is taken by value because the coroutine may outlive the caller's vector; the stack is a
// reference and must live until the last move. Awaiting the moves one by one gives the cards their
// slots in list order.
FrameTask MoveAll(std::vector<Card*> cards, CardStack& to) {
    for (Card* card : cards) co_await card->InstantMove(to);
}

TEST(CardStack, RebuildsFromTheWrittenStacksWithTheCardsWhereTheMovesPutThem) {
    test::TestDevice device;
    SlottedStack deck(0, "Deck"), board(3);
    deck.stack.Rebuild({{"Deck", StringArray{"0-0", "0-1", "0-2", "0-3"}}});
    // A state moves two cards in the lists, writes both stacks, then flies the card objects.
    std::vector<Card*> moved{deck.stack.Cards[3], deck.stack.Cards[1]};
    // Removes by pointer, not by index, so taking out the first card does not shift the second.
    // The deck keeps 0-0 and 0-2.
    std::erase(deck.stack.Cards, moved[0]);
    std::erase(deck.stack.Cards, moved[1]);
    // The order of this list is the order written and the order of the slots: 0-3 first, then 0-1.
    board.stack.Cards = moved;
    PropertyTable written;
    // Written before any card object has moved, so the lists alone decide what the room holds.
    deck.stack.AddTo(written);
    board.stack.AddTo(written);
    SceneObject state("State");
    // An instant move needs no frame, so both cards lie in their slots when this returns.
    state.StartTask(MoveAll(moved, board.stack));
    EXPECT_EQ(written.GetStringArray("Deck"), (StringArray{"0-0", "0-2"}));
    EXPECT_EQ(written.GetStringArray("Board"), (StringArray{"0-3", "0-1"}));

    // Another device entering the room now builds the same table from the written keys.
    SlottedStack otherDeck(0, "Deck"), otherBoard(3);
    otherDeck.stack.Rebuild(written);
    otherBoard.stack.Rebuild(written);
    EXPECT_EQ(otherDeck.stack.Serialize(), deck.stack.Serialize());
    EXPECT_EQ(otherBoard.stack.Serialize(), board.stack.Serialize());
    // The two tables have slot objects of their own, so the parents are compared by name: 0-3 in
    // Slot0 and 0-1 in Slot1 on both.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(otherBoard.stack.Cards[static_cast<std::size_t>(i)]->Parent()->Name(),
                  board.stack.Cards[static_cast<std::size_t>(i)]->Parent()->Name());
}

// A card template of the app's own: a card that counts how often it was made.
struct TemplateCard : Card {
    // Takes no card name, so a card made from the template must get its name, and with it suit and
    // rank, afterwards.
    explicit TemplateCard(int& made) { ++made; }
};

TEST(CardStack, CopiesTheCardTemplateNamedBeforeItIsActivated) {
    test::TestDevice device;
    int made = 0;
    // The stack asks for the template by the name "Card"; what is registered here is made in place
    // of the usual card.
    Resources::Register("Card", [&made] { return std::make_unique<TemplateCard>(made); });
    SlottedStack board(3);
    board.stack.Rebuild({{"Board", StringArray{"1-8"}}});
    EXPECT_EQ(made, 1);
    ASSERT_NE(dynamic_cast<TemplateCard*>(board.stack.Cards[0]), nullptr);
    // The name "1-8" reached the copy although its constructor never saw it, so it reads as a Ten.
    EXPECT_EQ(board.stack.Cards[0]->Rank(), CardRank::Ten);

    // Registering the name again replaces the template. An object that is no Card ends the rebuild
    // with a logic_error, although the room value is good.
    Resources::Register("Card", [] { return std::make_unique<SceneObject>("NotACard"); });
    EXPECT_THROW(board.stack.Rebuild({{"Board", StringArray{"1-8"}}}), std::logic_error);
}

}  // namespace
}  // namespace cardroom
