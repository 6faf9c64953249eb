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

// A stock whose front was rebuilt from the board: every draw from the known front is known to go into the
// drawing seat's hand; the cards behind the front, and every card of a record that lost track, are not.
TEST(PlayRecord, TheCardsDrawnFromAStockRebuiltFromTheBoardAreKnownToBeInTheHand) {
    constexpr CardId SpadeKing{CardSuit::Spade, CardRank::King};
    struct Case {
        const char* what;
        std::vector<CardId> rebuilt;
        std::size_t stock, count;
        bool fromBack;
        std::vector<CardId> held, knownAfter;
        std::int32_t takenSince;
    };
    const Case cases[] = {
        {"a draw takes the known front first", {HeartFive, ClubTwo}, 2, 1, false, {HeartFive}, {ClubTwo}, 0},
        {"two draws in draw order", {HeartFive, ClubTwo}, 4, 2, false, {HeartFive, ClubTwo}, {}, 0},
        {"nothing known", {}, 5, 1, false, {}, {}, 1},
        {"a draw past the known front", {HeartFive}, 3, 2, false, {HeartFive}, {}, 1},
        {"the back of the stock lies behind the known front",
         {HeartFive, ClubTwo},
         5,
         2,
         true,
         {},
         {HeartFive, ClubTwo},
         2},
        {"a penalty that reaches into the known front",
         {HeartFive, ClubTwo, SpadeKing},
         4,
         3,
         true,
         {SpadeKing, ClubTwo},
         {HeartFive},
         1},
        {"a record that knows more than the stock holds", {HeartFive, ClubTwo}, 1, 1, false, {}, {}, 1},
    };
    for (const Case& c : cases) {
        PlayRecord record;
        record.StockRebuilt(c.rebuilt);
        record.Drew(3, c.count, c.stock, c.fromBack);
        ASSERT_EQ(record.Seats().size(), 4u) << c.what;
        EXPECT_EQ(record.Seats()[3].Held, c.held) << c.what;
        EXPECT_EQ(record.KnownStock(), c.knownAfter) << c.what;
        EXPECT_EQ(record.Seats()[3].TakenSince, c.takenSince) << c.what;
    }
}

TEST(PlayRecord, ARebuildGoesInFrontOfWhatIsKnownAndAKnownCardPlayedLeavesTheHand) {
    PlayRecord record;
    record.StockRebuilt({ClubTwo});
    record.StockRebuilt({HeartFive});
    EXPECT_EQ(record.KnownStock(), (std::vector<CardId>{HeartFive, ClubTwo}));
    record.HeldNone(1, {HeartNine});
    record.Drew(1, 1, 2);
    record.Shown(1, HeartNine);
    EXPECT_EQ(record.Seats()[1].Held, (std::vector<CardId>{HeartFive, HeartNine}));
    record.Played(1, HeartNine);
    EXPECT_EQ(record.Seats()[1].Held, std::vector<CardId>{HeartFive});
    EXPECT_EQ(record.Seats()[1].RuledOut, std::vector<CardId>{HeartNine})
        << "a card it was seen to take does not say that it drew by choice";
    record.Played(1, HeartFive);
    EXPECT_TRUE(record.Seats()[1].Held.empty());
}

TEST(PlayRecord, TheSuitASeatNamedHoldsUntilThatSeatMovesAgain) {
    PlayRecord record;
    record.Named(2, CardSuit::Heart, CardSuit::Spade);
    record.Drew(1, 1, 10);
    record.HeldNone(3, {ClubTwo});
    EXPECT_EQ(record.Seats()[2].NamedSuit, static_cast<std::int32_t>(CardSuit::Heart));
    EXPECT_EQ(record.Seats()[2].NamedWithSuit, static_cast<std::int32_t>(CardSuit::Spade));
    record.Drew(2, 1, 10);
    EXPECT_EQ(record.Seats()[2].NamedSuit, -1) << "its hand is no longer the one it named from";
    record.Named(2, CardSuit::Club, CardSuit::Club);
    record.Played(2, HeartFive);
    EXPECT_EQ(record.Seats()[2].NamedSuit, -1);
}

TEST(PlayRecord, EarlierRulingsAreKeptWithTheCardsTakenSinceEach) {
    PlayRecord record;
    record.HeldNone(1, {HeartFive});
    record.Took(1, 1);
    record.HeldNone(1, {ClubTwo});
    record.Took(1, 2);
    const auto& seat = record.Seats()[1];
    EXPECT_EQ(seat.Earlier, (std::vector<Strong::Ruling>{{{HeartFive}, 3}}));
    EXPECT_EQ(seat.RuledOut, std::vector<CardId>{ClubTwo});
    EXPECT_EQ(seat.TakenSince, 2);
    record.Played(1, HeartFive);
    EXPECT_EQ(record.Seats()[1].Earlier, (std::vector<Strong::Ruling>{{{HeartFive}, 2}}))
        << "a card ruled out then is one taken since";
    record.Played(1, ClubTwo);
    EXPECT_EQ(record.Seats()[1].TakenSince, 1);
    for (int i = 0; i < 5; ++i) record.HeldNone(1, {HeartNine});
    EXPECT_EQ(record.Seats()[1].Earlier.size(), PlayRecord::EarlierRulings);
    PlayRecord chosen;
    chosen.HeldNone(2, {HeartFive});
    chosen.HeldNone(2, {ClubTwo});
    chosen.Played(2, HeartFive);
    EXPECT_TRUE(chosen.Seats()[2].Earlier.empty()) << "it held the card at that draw: a draw by choice";
    EXPECT_EQ(chosen.Seats()[2].RuledOut, std::vector<CardId>{ClubTwo});
}

TEST(PlayRecord, ANewDealForgetsEverything) {
    PlayRecord record;
    record.HeldNone(0, {HeartFive});
    record.StockRebuilt({ClubTwo});
    record.Clear();
    EXPECT_TRUE(record.Seats().empty());
    EXPECT_TRUE(record.KnownStock().empty());
}

}  // namespace
}  // namespace cardroom
