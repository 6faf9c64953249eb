/*
 * Checks the Maumau rules on turns built by hand, with no room or device behind them. One helper
 * builds a turn from a top card and a named suit, and the other adds the length of a chain of
 * sevens and whether the player has already drawn. Those turns go through the check for acceptable
 * cards, the choice of draw action and the bot's move. The size of a penalty is checked from plain
 * numbers.
 */
#include "Games/Maumau/Rules.h"

#include <gtest/gtest.h>

#include "CardNames.h"

namespace cardroom::Maumau {

// Readable test failures.
void PrintTo(const Move& move, std::ostream* os) {
    *os << "kind " << static_cast<int>(move.Kind) << " card " << move.Card << " suit "
        << static_cast<int>(move.Suit);
}

namespace {

using test::C;
using test::Cards;

Turn On(std::string_view top, CardSuit named = CardSuit::Club) {
    Turn turn;
    turn.Top = C(top);
    turn.ChosenSuit = named;
    return turn;
}

Turn Chain(std::string_view top, std::int32_t sevens, bool taken = false) {
    Turn turn = On(top);
    turn.SevensDropped = sevens;
    turn.HasTakenCard = taken;
    return turn;
}

TEST(MaumauLegalMoves, OnlySevensAgainstAnOpenChain) {
    struct Case {
        const char* what;
        Turn turn;
        std::vector<CardId> acceptable, unacceptable;
    };
    // A chain binds the player only while SevensDropped is above zero and HasTakenCard is false.
    // With 7H on top and two sevens already drawn for, 2H fits by suit, 7S by rank and JD as a
    // jack. 8C stays refused although the named suit defaults to clubs, because that suit does not
    // count on a seven.
    const Case cases[] = {
        {"an open chain wants a seven", Chain("7H", 1), Cards({"7C", "7S"}), Cards({"2H", "JH", "JC", "8H"})},
        {"a drawn chain is matched like any card", Chain("7H", 0), Cards({"7C", "2H", "JC"}), Cards({"8C"})},
        {"after drawing the penalty", Chain("7H", 2, true), Cards({"2H", "7S", "JD"}), Cards({"8C"})},
    };
    for (const auto& c : cases) {
        for (CardId card : c.acceptable) EXPECT_TRUE(Rules::IsAcceptable(card, c.turn)) << c.what;
        for (CardId card : c.unacceptable) EXPECT_FALSE(Rules::IsAcceptable(card, c.turn)) << c.what;
    }
}

TEST(MaumauDrawAction, AcceptsThePenaltyDrawsOncePassesAfterwardsAndPassesWhenNothingIsLeft) {
    Turn nothingLeft = On("3D");
    nothingLeft.CanDraw = false;
    Turn chainWithNothingLeft = Chain("7D", 1);
    chainWithNothingLeft.CanDraw = false;
    Turn taken = On("3D");
    taken.HasTakenCard = true;
    EXPECT_EQ(Rules::DrawAction(On("3D")).Kind, MoveKind::Take);
    EXPECT_EQ(Rules::DrawAction(taken).Kind, MoveKind::Pass);
    EXPECT_EQ(Rules::DrawAction(nothingLeft).Kind, MoveKind::Pass);
    // An open chain outranks CanDraw: even with nothing left to draw the answer is Surrend, not
    // Pass.
    EXPECT_EQ(Rules::DrawAction(Chain("7D", 2)).Kind, MoveKind::Surrend);
    EXPECT_EQ(Rules::DrawAction(chainWithNothingLeft).Kind, MoveKind::Surrend)
        << "the chain is closed by a penalty of what there is";
}

TEST(MaumauBot, AgainstAChainDropsTheFirstSevenOrTakesThePenaltyAndPassesAfterADraw) {
    struct Case {
        const char* what;
        std::vector<CardId> hand;
        Turn turn;
        Move move;
    };
    // The number in a Drop is an index into the hand, so 2 means 7S, the first seven; the jack at
    // index 0 is no answer to a chain.
    const Case cases[] = {
        {"the first seven against a chain",
         Cards({"JC", "2C", "7S", "7D"}),
         Chain("7C", 2),
         {MoveKind::Drop, 2}},
        {"no seven against a chain", Cards({"JC", "2C"}), Chain("7C", 1), {MoveKind::Surrend}},
        {"nothing fits after a draw: pass", Cards({"2H", "3H"}), Chain("KS", 0, true), {MoveKind::Pass}},
    };
    for (const auto& c : cases) EXPECT_EQ(Rules::BotMove(c.hand, c.turn), c.move) << c.what;
}

// The arguments are sevens, stock and board. The result is the smaller of twice the sevens and the
// stock plus the board without its top card: 3 sevens ask for 6, but a stock of 2 and a board of 3
// give 2 + 2 = 4. An empty board adds nothing rather than taking one away.
TEST(MaumauPenalty, DrawsTwoPerSevenButNoMoreThanStockAndBoardHold) {
    EXPECT_EQ(Rules::PenaltyCards(1, 30, 4), 2u);
    EXPECT_EQ(Rules::PenaltyCards(3, 30, 4), 6u);
    EXPECT_EQ(Rules::PenaltyCards(3, 2, 3), 4u) << "two from the stock, two from under the top card";
    EXPECT_EQ(Rules::PenaltyCards(2, 0, 1), 0u);
    EXPECT_EQ(Rules::PenaltyCards(1, 0, 0), 0u);
}

}  // namespace
}  // namespace cardroom::Maumau
