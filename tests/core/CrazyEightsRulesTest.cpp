#include "Games/CrazyEights/Rules.h"

#include <gtest/gtest.h>

#include "CardNames.h"

namespace cardroom::CrazyEights {
namespace {

using test::C;
using test::Cards;

// What the family's rules (SheddingRulesTest) leave to Crazy Eights: only the eight is special.
TEST(CrazyEightsLegalMoves, SevensNinesAndJacksArePlainCards) {
    const Turn onSeven{C("7H"), CardSuit::Club, true};
    for (CardId card : Cards({"7C", "2H"})) EXPECT_TRUE(Rules::IsAcceptable(card, onSeven));
    for (CardId card : Cards({"JC", "9S"})) EXPECT_FALSE(Rules::IsAcceptable(card, onSeven));
    const Turn onJack{C("JS"), CardSuit::Heart, true};
    EXPECT_TRUE(Rules::IsAcceptable(C("2S"), onJack)) << "a jack names no suit";
    EXPECT_FALSE(Rules::IsAcceptable(C("2H"), onJack));
}

}  // namespace
}  // namespace cardroom::CrazyEights
