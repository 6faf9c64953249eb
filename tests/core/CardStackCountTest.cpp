/*
 * Checks the number shown for the cards below a counter: it is brought up to date by a frame,
 * leaves out cards in flight and is blank for none or while hidden.
 */
#include "Cards/CardStackCount.h"

#include <gtest/gtest.h>

#include "Cards/Card.h"
#include "Cards/CardStack.h"
#include "TestDevice.h"

namespace cardroom {
namespace {

// The deck hangs below the counter and the board beside it, so a card that goes to the board
// leaves the count.
struct CountedDeck : test::TestDevice {
    CountedDeck() {
        counter.SetParent(&table);
        deck.SetParent(&counter);
        board.SetParent(&table);
        deck.SetActive(true);
        board.SetActive(true);
    }
    SceneObject table{"Table"};
    CardStackCount counter;
    CardStack deck{"Deck"};
    CardStack board{"Board"};
    SceneObject state{"State"};
};

TEST(CardStackCount, ShowsTheCardsBelowItAfterEveryFrameAndNothingForNone) {
    CountedDeck d;
    d.context.RunFrame();
    EXPECT_EQ(d.counter.CountText.Value(), "");
    d.deck.Rebuild({{"Deck", StringArray{"0-0"}}});
    EXPECT_EQ(d.counter.CountText.Value(), "") << "counted after the frame";
    d.context.RunFrame();
    EXPECT_EQ(d.counter.CountText.Value(), "1");
    d.deck.Rebuild({{"Deck", StringArray{"0-0", "0-1", "0-2"}}});
    d.context.RunFrame();
    EXPECT_EQ(d.counter.CountText.Value(), "3");
}

TEST(CardStackCount, LeavesOutCardsInFlightAndShowsNothingWhileHidden) {
    CountedDeck d;
    d.deck.Rebuild({{"Deck", StringArray{"0-0", "0-1"}}});
    d.context.Advance(0.1);
    // The lists change before the card flies, as in a real move; with one of the two cards in the
    // air the counter reads 1.
    Card* card = d.deck.Cards.back();
    d.deck.Cards.pop_back();
    d.board.Cards.push_back(card);
    d.state.StartTask(card->_moveTo(d.board, 0.5));
    d.context.Advance(0.1);
    EXPECT_EQ(d.counter.CountText.Value(), "1");
    // Hiding clears the text at once, without a frame.
    d.table.SetActive(false);
    EXPECT_EQ(d.counter.CountText.Value(), "");
    // The flight of 0.5 seconds ends in this time, yet a hidden counter must not write its text
    // again.
    d.context.RunFor(1);
    EXPECT_EQ(d.counter.CountText.Value(), "");
    d.table.SetActive(true);
    // Being shown again is not enough; the number returns with the next frame.
    d.context.RunFrame();
    EXPECT_EQ(d.counter.CountText.Value(), "1");
}

}  // namespace
}  // namespace cardroom
