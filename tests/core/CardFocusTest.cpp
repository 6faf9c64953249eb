// The keyboard's focus over the own hand and the board, going through the cards' affordances.
#include "UI/CardFocus.h"

#include <gtest/gtest.h>

#include "Cards/Card.h"
#include "Cards/CardStack.h"
#include "Cards/Clickable.h"
#include "Cards/Draggable.h"
#include "Platform/Input.h"
#include "TestDevice.h"

namespace cardroom {
namespace {

// A hand of three cards that a click plays and a drag holds, and a board of two, one of which takes a click.
class CardFocusTest : public ::testing::Test {
protected:
    // Cards 0 to 2 form the hand and cards 3 and 4 the board; the tests use these indices.
    CardFocusTest() {
        hand.SetParent(&root);
        board.SetParent(&root);
        hand.SetActive(true);
        board.SetActive(true);
        focus.SetParent(&root);
        for (int i = 0; i < 3; ++i) {
            // The card lives on the heap, so this reference, which the callbacks below capture,
            // stays valid when the vector grows.
            Card& card = *cards.emplace_back(std::make_unique<Card>("2-" + std::to_string(i)));
            card.SetParent(&hand);
            card.SetActive(true);
            hand.Cards.push_back(&card);
            card.AddBehaviour<Clickable>().OnClickCb = [this, &card] { played.push_back(&card); };
            // A pick-up adds the card and a release adds null, so the list keeps the order of
            // both.
            card.AddBehaviour<Draggable>().OnDraggingCb = [this, &card](bool held) {
                if (held)
                    holding.push_back(&card);
                else
                    holding.push_back(nullptr);
            };
        }
        for (int i = 0; i < 2; ++i) {
            Card& card = *cards.emplace_back(std::make_unique<Card>("0-" + std::to_string(i)));
            card.SetParent(&board);
            card.SetActive(true);
            board.Cards.push_back(&card);
        }
        // Card 3 gets no Clickable, which is why the keyboard must pass it over on the board.
        cards[4]->AddBehaviour<Clickable>().OnClickCb = [this] { played.push_back(cards[4].get()); };
        Frame();
    }
    // Keys are seen in a frame, so a press has no effect on the focus until one has run.
    void Press(Key key) {
        Input::Press(key);
        Frame();
    }
    void Frame() { device.context.Advance(1.0 / 60); }

    // Stands first so that it is built before the scene objects and destroyed after them.
    test::TestDevice device;
    SceneObject root{"Root"};
    CardStack hand{"Hand0"};
    CardStack board{"Board"};
    std::vector<std::unique_ptr<Card>> cards;
    // The stacks come from a function rather than a fixed list; it reads the hand and the board of
    // this fixture, which are declared before it.
    CardFocus focus{[this] { return std::vector<CardStack*>{&hand, &board}; }};
    std::vector<Card*> played;
    std::vector<Card*> holding;
};

TEST_F(CardFocusTest, ArrowsWalkTheHandStopAtItsEndsAndReachOnlyTheBoardCardsThatTakeAClick) {
    Press(Key::Right);
    EXPECT_EQ(focus.Focused(), cards[0].get()) << "the first arrow focuses the hand's first card";
    // Two of these four presses reach card 2; the other two must leave the focus there instead of
    // going round to card 0.
    for (int i = 0; i < 4; ++i) Press(Key::Right);
    EXPECT_EQ(focus.Focused(), cards[2].get());
    EXPECT_EQ(focus.FocusText.Value(), cards[2]->Name());
    Press(Key::Up);
    EXPECT_EQ(focus.Focused(), cards[4].get()) << "the board's only clickable card";
    Press(Key::Select);
    EXPECT_EQ(played, std::vector<Card*>{cards[4].get()}) << "choosing a board card clicks it";
    // Ending on card 0 after one step left means that Down lands on one of the first two hand
    // cards, not on card 2, where the hand was left.
    Press(Key::Down);
    Press(Key::Left);
    EXPECT_EQ(focus.Focused(), cards[0].get());
}

// Focus and choice are separate: Select holds card 1, the next arrow moves the focus to card 2,
// and Play still takes card 1. The null in the holding list shows that the drag was ended, which
// also clears the choice.
TEST_F(CardFocusTest, SpaceHoldsAHandCardAsAPickUpWouldAndEnterPlaysItWithAClick) {
    Press(Key::Right);
    Press(Key::Right);
    Press(Key::Select);
    EXPECT_EQ(focus.Chosen(), cards[1].get());
    EXPECT_EQ(focus.ChosenText.Value(), cards[1]->Name());
    EXPECT_EQ(holding, std::vector<Card*>{cards[1].get()});
    Press(Key::Right);
    Press(Key::Play);
    EXPECT_EQ(played, std::vector<Card*>{cards[1].get()}) << "the chosen card, not the focused one";
    EXPECT_EQ(holding, (std::vector<Card*>{cards[1].get(), nullptr})) << "let go before the click";
    EXPECT_EQ(focus.Chosen(), nullptr);

    // Without a choice Enter plays the focused card; a card that cannot be picked up is not held.
    cards[0]->RemoveBehaviour(cards[0]->GetBehaviour<Draggable>());
    // Two steps left from card 2 reach card 0, which has just lost its Draggable, so Select finds
    // nothing to hold it with.
    Press(Key::Left);
    Press(Key::Left);
    Press(Key::Select);
    EXPECT_EQ(focus.Chosen(), nullptr);
    Press(Key::Play);
    // Playing needs only the Clickable, so the card that could not be held is still played.
    EXPECT_EQ(played.back(), cards[0].get());
}

}  // namespace
}  // namespace cardroom
