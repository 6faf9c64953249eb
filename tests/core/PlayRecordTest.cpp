/*
 * Checks the record of what a table has seen of each seat's hand and of the stock. Deals, draws,
 * plays and named suits are reported to it as they happen, and it keeps a list of events for each
 * seat, the cards known to be held, and the known front of the stock. The parts depend on each
 * other: a draw from the known front moves cards into the seat's known hand, and playing such a
 * card takes it out again.
 */
#include "Games/Strong/PlayRecord.h"

#include <gtest/gtest.h>

#include <optional>

namespace cardroom {
namespace {

using Strong::PlayRecord;

constexpr CardId HeartFive{CardSuit::Heart, CardRank::Five};
constexpr CardId HeartNine{CardSuit::Heart, CardRank::Nine};
constexpr CardId ClubTwo{CardSuit::Club, CardRank::Two};

// A hand's events follow its cards in the order they came and went, each turn with what would have gone.
TEST(PlayRecord, AHandsEventsFollowItsCardsInTheOrderTheyCameAndWent) {
    using Strong::CardBit;
    using Kind = Strong::HandEvent::Kind;
    // The seat list grows to the highest seat reported, so speaking of seat 1 also makes an empty
    // seat 0. A card received face down is a default event, which is why the two dealt cards and
    // the later draw appear as empty braces.
    PlayRecord record;
    record.Shown(1, HeartNine);
    record.Dealt(1, 2);
    record.HeldNone(1, CardBit(HeartFive));
    record.Drew(1, 1, 10);
    record.Played(1, HeartNine, CardBit(HeartNine) | CardBit(HeartFive), CardBit(HeartNine));
    ASSERT_EQ(record.Seats().size(), 2u);
    EXPECT_TRUE(record.Seats()[0].Events.empty());
    const std::vector<Strong::HandEvent> events{
        {Kind::Received, true, HeartNine},
        {},
        {},
        {Kind::HeldNone, false, {}, CardBit(HeartFive)},
        {},
        {Kind::Played, false, HeartNine, CardBit(HeartNine) | CardBit(HeartFive), CardBit(HeartNine)}};
    EXPECT_EQ(record.Seats()[1].Events, events);
    EXPECT_TRUE(record.Seats()[1].Held().empty()) << "the card seen going in has been played";
}

// A stock whose front was rebuilt from the board: every draw from the known front is known to go into the
// drawing seat's hand; the cards behind the front, and every card of a record that lost track, are not.
TEST(PlayRecord, TheCardsDrawnFromAStockRebuiltFromTheBoardAreKnownToBeInTheHand) {
    constexpr CardId SpadeKing{CardSuit::Spade, CardRank::King};
    // The stock is its size before the draw, known cards included. The cards held and those that
    // came are listed in the order they were drawn, so a draw from the back gives them in reverse.
    struct Case {
        const char* what;
        std::vector<CardId> rebuilt;
        std::size_t stock, count;
        bool fromBack;
        std::vector<CardId> held, knownAfter;
        std::vector<std::optional<CardId>> came;  // into the hand, in order; none for a card face down
    };
    // In the penalty case the stock has 4 cards with the first 3 known. Three draws from the back
    // take the unknown fourth, then the king of spades, then the two of clubs, and leave the five
    // of hearts as the known front. In the last case two known cards cannot fit in a stock of 1,
    // so the record drops them all rather than guess.
    const Case cases[] = {
        {"a draw takes the known front first",
         {HeartFive, ClubTwo},
         2,
         1,
         false,
         {HeartFive},
         {ClubTwo},
         {HeartFive}},
        {"two draws in draw order",
         {HeartFive, ClubTwo},
         4,
         2,
         false,
         {HeartFive, ClubTwo},
         {},
         {HeartFive, ClubTwo}},
        {"nothing known", {}, 5, 1, false, {}, {}, {std::nullopt}},
        {"a draw past the known front", {HeartFive}, 3, 2, false, {HeartFive}, {}, {HeartFive, std::nullopt}},
        {"the back of the stock lies behind the known front",
         {HeartFive, ClubTwo},
         5,
         2,
         true,
         {},
         {HeartFive, ClubTwo},
         {std::nullopt, std::nullopt}},
        {"a penalty that reaches into the known front",
         {HeartFive, ClubTwo, SpadeKing},
         4,
         3,
         true,
         {SpadeKing, ClubTwo},
         {HeartFive},
         {std::nullopt, SpadeKing, ClubTwo}},
        {"a record that knows more than the stock holds",
         {HeartFive, ClubTwo},
         1,
         1,
         false,
         {},
         {},
         {std::nullopt}},
    };
    for (const Case& c : cases) {
        PlayRecord record;
        record.StockRebuilt(c.rebuilt);
        record.Drew(3, c.count, c.stock, c.fromBack);
        ASSERT_EQ(record.Seats().size(), 4u) << c.what;
        EXPECT_EQ(record.Seats()[3].Held(), c.held) << c.what;
        std::vector<std::optional<CardId>> came;
        // Only cards coming in are compared; an unknown one becomes an empty optional, so its
        // place in the order is checked too.
        for (const Strong::HandEvent& event : record.Seats()[3].Events)
            if (event.What == Strong::HandEvent::Kind::Received)
                came.push_back(event.Known ? std::optional<CardId>(event.Card) : std::nullopt);
        EXPECT_EQ(came, c.came) << c.what;
        EXPECT_EQ(record.KnownStock(), c.knownAfter) << c.what;
    }
}

TEST(PlayRecord, ARebuildGoesInFrontOfWhatIsKnownAndAKnownCardPlayedLeavesTheHand) {
    PlayRecord record;
    record.StockRebuilt({ClubTwo});
    record.StockRebuilt({HeartFive});
    EXPECT_EQ(record.KnownStock(), (std::vector<CardId>{HeartFive, ClubTwo}));
    // Takes the five of hearts, the front card after the second rebuild.
    record.Drew(1, 1, 2);
    record.Shown(1, HeartNine);
    EXPECT_EQ(record.Seats()[1].Held(), (std::vector<CardId>{HeartFive, HeartNine}));
    record.Played(1, HeartNine, 0, 0);
    EXPECT_EQ(record.Seats()[1].Held(), std::vector<CardId>{HeartFive});
    record.Played(1, HeartFive, 0, 0);
    EXPECT_TRUE(record.Seats()[1].Held().empty());
}

TEST(PlayRecord, TheSuitASeatNamedHoldsUntilThatSeatMovesAgain) {
    PlayRecord record;
    record.Named(2, CardSuit::Heart, CardSuit::Spade);
    // The moves of seats 1 and 3 must leave the suit named by seat 2 alone; only a draw or a play
    // by seat 2 itself resets it to -1.
    record.Drew(1, 1, 10);
    record.HeldNone(3, Strong::CardBit(ClubTwo));
    EXPECT_EQ(record.Seats()[2].NamedSuit, static_cast<std::int32_t>(CardSuit::Heart));
    EXPECT_EQ(record.Seats()[2].NamedWithSuit, static_cast<std::int32_t>(CardSuit::Spade));
    record.Drew(2, 1, 10);
    EXPECT_EQ(record.Seats()[2].NamedSuit, -1) << "its hand is no longer the one it named from";
    record.Named(2, CardSuit::Club, CardSuit::Club);
    record.Played(2, HeartFive, 0, 0);
    EXPECT_EQ(record.Seats()[2].NamedSuit, -1);
}

TEST(PlayRecord, ANewDealForgetsEverything) {
    PlayRecord record;
    record.HeldNone(0, Strong::CardBit(HeartFive));
    record.StockRebuilt({ClubTwo});
    record.Clear();
    // The seats themselves are gone, not just their events, so the list grows anew with the next
    // deal.
    EXPECT_TRUE(record.Seats().empty());
    EXPECT_TRUE(record.KnownStock().empty());
}

}  // namespace
}  // namespace cardroom
