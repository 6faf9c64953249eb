#include "Games/CrazyEights/Rules.h"

#include <gtest/gtest.h>

#include "CardNames.h"

namespace cardroom::CrazyEights {

// Readable test failures.
void PrintTo(const Move& move, std::ostream* os) {
    *os << "kind " << static_cast<int>(move.Kind) << " card " << move.Card << " suit "
        << static_cast<int>(move.Suit);
}

namespace {

using test::C;
using test::Cards;

Turn On(std::string_view top, CardSuit named = CardSuit::Club, bool canDraw = true) {
    return Turn{C(top), named, canDraw};
}

TEST(CrazyEightsLegalMoves, FollowSuitOrRankOrTheNamedSuitAfterAnEight) {
    struct Case {
        const char* what;
        Turn turn;
        std::vector<CardId> acceptable, unacceptable;
    };
    const Case cases[] = {
        {"suit, rank or an eight", On("9C"), Cards({"2C", "9H", "8D"}), Cards({"TD", "JH"})},
        {"after the Eight of Spades named Hearts", On("8S", CardSuit::Heart), Cards({"2H", "KH", "8C"}),
         Cards({"2S", "KS", "AC"})},
        {"sevens and jacks are plain cards", On("7H"), Cards({"7C", "2H"}), Cards({"JC", "9S"})},
    };
    for (const auto& c : cases) {
        for (CardId card : c.acceptable) EXPECT_TRUE(Rules::IsAcceptable(card, c.turn)) << c.what;
        for (CardId card : c.unacceptable) EXPECT_FALSE(Rules::IsAcceptable(card, c.turn)) << c.what;
    }
}

TEST(CrazyEightsBot, DropsTheFirstCardThatIsNotAnEightDrawsOrPassesWhenNothingFits) {
    struct Case {
        const char* what;
        std::vector<CardId> hand;
        Turn turn;
        Move move;
    };
    const Case cases[] = {
        {"the seven before the eight", Cards({"8D", "7C"}), On("2C"), {MoveKind::Drop, 1}},
        {"only eights fit: the first one, the most frequent suit",
         Cards({"5H", "8D", "8C", "4C"}),
         On("2S"),
         {MoveKind::DropEight, 1, CardSuit::Club}},
        {"a tie goes to the suit that comes first",
         Cards({"KH", "8S", "2H", "9S"}),
         On("3D"),
         {MoveKind::DropEight, 1, CardSuit::Heart}},
        {"a last eight names its own suit",
         Cards({"8H"}),
         On("3D"),
         {MoveKind::DropEight, 0, CardSuit::Heart}},
        {"nothing fits: draw", Cards({"2H", "3H"}), On("KS"), {MoveKind::Take}},
        {"nothing fits and nothing is left: pass",
         Cards({"2H", "3H"}),
         On("KS", CardSuit::Club, false),
         {MoveKind::Pass}},
    };
    for (const auto& c : cases) EXPECT_EQ(Rules::BotMove(c.hand, c.turn), c.move) << c.what;
}

}  // namespace
}  // namespace cardroom::CrazyEights
