// A card flight is a per-frame interpolation: past its start it allocates nothing.
#include <gtest/gtest.h>

#include <memory>

#include "../TestDevice.h"
#include "Cards/Card.h"
#include "Cards/CardLayout.h"
#include "Cards/CardStack.h"
#include "CountingNew.h"
#include "Platform/Elements.h"

namespace cardroom {
namespace {

// Fills a deck stack with cards, starts a flight to the board for each of them, and compares the
// count of operator new before and after 30 frames in mid-air, then lets the flights land.
TEST(CardFlightAllocation, FlyingCardsAllocateNothingFromFrameToFrame) {
    test::TestDevice device;
    Canvas canvas("Table");
    CardStack deck("Deck"), board("Board");
    SceneObject boardRoot("BoardRoot");
    deck.SetParent(&canvas);
    board.SetParent(&canvas);
    boardRoot.SetParent(&board);
    board.Root = &boardRoot;
    auto layout = std::make_shared<FixedCardLayout>();
    layout->Set(deck, {{100, 500}, 0, {1, 1}, {50, 70}});
    layout->Set(boardRoot, {{500, 300}, 45, {1.5, 1.5}, {100, 140}});
    CardLayout::Set(layout);
    deck.SetActive(true);
    deck.Rebuild({{"Deck", CardReference::SerializeDeck(CardReference::AllRanks())}});
    device.context.Advance(1.0 / 60);

    SceneObject state("State");
    for (Card* card : deck.Cards) state.StartTask(card->_moveTo(board, 1.0));
    // This frame runs before the count is read, so what a flight allocates at its start is not
    // measured.
    device.context.Advance(1.0 / 60);
    const long before = test::Allocations();
    for (int frame = 0; frame < 30; ++frame) device.context.Advance(1.0 / 60);
    EXPECT_EQ(test::Allocations() - before, 0);
    // About 31/60 s of the 1.0 s flight has passed, which shows that the counted frames really
    // moved cards.
    EXPECT_TRUE(deck.Cards[0]->InFlight());
    device.context.RunFor(1.0);
    EXPECT_EQ(boardRoot.Children().size(), 52u);
}

}  // namespace
}  // namespace cardroom
