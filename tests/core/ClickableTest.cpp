/*
 * Clicks a two-card stack through Pointer and checks which Clickable callback runs. A click goes
 * to the Clickable of the card itself, or to that of its stack when the card has none. Rebuilding
 * the stack makes new cards, so behaviours added to the old ones are gone and have to be added
 * again.
 */
#include "Cards/Clickable.h"

#include <gtest/gtest.h>

#include "Cards/Card.h"
#include "Cards/CardStack.h"
#include "Cards/Pointer.h"
#include "TestDevice.h"

namespace cardroom {
namespace {

// The device is a base and not a member, so it exists before the scene objects and outlives them.
// The table is declared ahead of the stack for the same reason: the parent is destroyed last.
struct Board : test::TestDevice {
    Board() {
        board.SetParent(&table);
        board.SetActive(true);
        board.Rebuild({{"Board", StringArray{"0-12", "1-8"}}});
    }
    Card& First() { return *board.Cards[0]; }
    SceneObject table{"Table"};
    CardStack board{"Board"};
};

TEST(Clickable, CallsItsCallbackOnceForEachClickAndNothingWithoutOne) {
    Board b;
    int clicks = 0;
    Clickable& clickable = b.First().AddBehaviour<Clickable>();
    Pointer::Click(b.First());
    EXPECT_EQ(clicks, 0) << "no callback: nothing happens";
    clickable.OnClickCb = [&clicks] { ++clicks; };
    Pointer::Click(b.First());
    Pointer::Click(b.First());
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(&b.First().AddBehaviour<Clickable>(), &clickable) << "one Clickable per object";
}

TEST(Clickable, ClicksDoNothingOnceTheBehaviourIsRemovedOrItsObjectIsHidden) {
    Board b;
    int clicks = 0;
    b.First().AddBehaviour<Clickable>().OnClickCb = [&clicks] { ++clicks; };
    // The same two cards are rebuilt, yet the first one comes back without its Clickable. The card
    // has to be fetched again after this.
    b.board.Rebuild({{"Board", StringArray{"0-12", "1-8"}}});
    EXPECT_EQ(b.First().GetBehaviour<Clickable>(), nullptr) << "new cards come without affordances";
    Card& card = b.First();
    card.AddBehaviour<Clickable>().OnClickCb = [&clicks] { ++clicks; };
    card.SetActive(false);
    Pointer::Click(card);
    // Shown again before the removal, so that the second click can fail only because the behaviour
    // is gone.
    card.SetActive(true);
    card.RemoveBehaviour<Clickable>();
    Pointer::Click(card);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(card.GetBehaviour<Clickable>(), nullptr);
}

TEST(Clickable, AClickOnACardWithoutOneGoesToItsStack) {
    Board b;
    std::vector<std::string> clicked;
    b.board.AddBehaviour<Clickable>().OnClickCb = [&clicked] { clicked.push_back("board"); };
    b.First().AddBehaviour<Clickable>().OnClickCb = [&clicked] { clicked.push_back("card"); };
    Pointer::Click(b.First());
    // The second card has no Clickable, so the stack's runs. The first card's click stopped at the
    // card and added no "board".
    Pointer::Click(*b.board.Cards[1]);
    EXPECT_EQ(clicked, (std::vector<std::string>{"card", "board"}));
}

TEST(Clickable, ACallbackThatRemovesTheCardsAffordancesRunsToItsEnd) {
    Board b;
    std::vector<std::string> seen;
    Card& card = b.First();
    const std::string name = "tail";
    // The name is captured by value and thus lives inside the callback. If the removal destroyed
    // the callback while it runs, the push after it would read a dead string.
    card.AddBehaviour<Clickable>().OnClickCb = [&card, &seen, name] {
        card.RemoveBehaviour<Clickable>();
        seen.push_back(name);  // a capture of the removed callback, still valid
    };
    Pointer::Click(card);
    Pointer::Click(card);
    EXPECT_EQ(seen, std::vector<std::string>{"tail"});
}

}  // namespace
}  // namespace cardroom
