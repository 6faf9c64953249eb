#include "Games/Strong/PlayRecord.h"

#include <gtest/gtest.h>

namespace cardroom {
namespace {

using Strong::PlayRecord;

constexpr CardId HeartFive{CardSuit::Heart, CardRank::Five};
constexpr CardId HeartNine{CardSuit::Heart, CardRank::Nine};
constexpr CardId ClubTwo{CardSuit::Club, CardRank::Two};

TEST(PlayRecord, ADrawRulesOutWhatWouldHaveGoneAndCountsTheCardsTakenSince) {
    PlayRecord record;
    record.HeldNone(2, {HeartFive, HeartNine});
    record.Took(2, 1);
    ASSERT_EQ(record.Seats().size(), 3u);
    EXPECT_TRUE(record.Seats()[0].RuledOut.empty());
    EXPECT_EQ(record.Seats()[2].RuledOut, (std::vector<CardId>{HeartFive, HeartNine}));
    EXPECT_EQ(record.Seats()[2].TakenSince, 1);
    record.HeldNone(2, {ClubTwo});
    EXPECT_EQ(record.Seats()[2].RuledOut, std::vector<CardId>{ClubTwo}) << "only the last draw holds";
    EXPECT_EQ(record.Seats()[2].TakenSince, 0);
}

TEST(PlayRecord, PlayingARuledOutCardSpendsACardTakenSinceOrForgetsADrawMadeByChoice) {
    PlayRecord record;
    record.HeldNone(1, {HeartFive, HeartNine});
    record.Took(1, 1);
    record.Played(1, ClubTwo);
    EXPECT_EQ(record.Seats()[1].TakenSince, 1) << "a card that was not ruled out tells nothing";
    record.Played(1, HeartFive);
    EXPECT_EQ(record.Seats()[1].TakenSince, 0) << "the drawn card was played";
    EXPECT_EQ(record.Seats()[1].RuledOut.size(), 2u);
    record.Played(1, HeartNine);
    EXPECT_TRUE(record.Seats()[1].RuledOut.empty()) << "it held the card when it drew: it drew by choice";
}

TEST(PlayRecord, ANewDealForgetsEverything) {
    PlayRecord record;
    record.HeldNone(0, {HeartFive});
    record.Clear();
    EXPECT_TRUE(record.Seats().empty());
}

}  // namespace
}  // namespace cardroom
