/*
 * Checks the text form of a card, its suit number, a dash and its rank number, in both directions,
 * then the cards and decks built on it. A card takes its suit, rank and face index from its name,
 * and a game's deck is a list of such names, so a reference read wrongly would reach all of them.
 */
#include <gtest/gtest.h>

#include <set>

#include "Cards/Card.h"
#include "Cards/CardId.h"
#include "Catalogue/GameCatalogue.h"
#include "TestDevice.h"

namespace cardroom {
namespace {

// Suits count from Club 0 to Spade 3 and ranks from Two 0 to Ace 12, so a Ten is 8 and not 10.
TEST(CardReference, SerializesSuitAndRankIntegers) {
    EXPECT_EQ(Card::Serialize(CardSuit::Club, CardRank::Ace), "0-12");
    EXPECT_EQ(Card::Serialize(CardSuit::Spade, CardRank::Two), "3-0");
    EXPECT_EQ(Card::Serialize(CardSuit::Diamond, CardRank::Ten), "1-8");
}

TEST(CardReference, ParsesBackEveryReferenceItWrites) {
    for (CardSuit suit : AllSuits)
        for (CardRank rank : CardReference::AllRanks()) {
            auto parsed = CardReference::TryParse(Card::Serialize(suit, rank));
            ASSERT_TRUE(parsed);
            EXPECT_EQ(*parsed, (CardId{suit, rank}));
        }
}

// A card has exactly one spelling. Forms that a lenient number parser would let through, such as
// "00-1", "+0-1" or "0-1 ", are refused, and so is a number too large for an int. TryParse answers
// with an empty result where Parse throws.
TEST(CardReference, RejectsEverythingSerializeDoesNotWrite) {
    for (const char* bad : {"", "-", "0", "0-", "-1", "4-0", "0-13", "00-1", "0-012", "+0-1", "0--1", "-0-1",
                            "0-1 ", " 0-1", "0-1-2", "a-b", "1-1x", "0-999999999999", "0x1-2"}) {
        EXPECT_FALSE(CardReference::TryParse(bad)) << '"' << bad << '"';
        EXPECT_THROW(CardReference::Parse(bad), BadCardReference) << '"' << bad << '"';
    }
}

TEST(Card, ReadsItsIdentityFromItsName) {
    test::TestDevice device;
    Card card("2-11");
    EXPECT_EQ(card.Suit(), CardSuit::Heart);
    EXPECT_EQ(card.Rank(), CardRank::King);
    // The faces are ordered by rank first, then suit: rank 11 times 4 plus suit 2 is 46. The same
    // sum gives 12 times 4 plus 3, or 51, for the last face.
    EXPECT_EQ(card.FaceIndex(), 46);
    EXPECT_EQ(CardReference::FaceIndex(CardSuit::Club, CardRank::Two), 0);
    EXPECT_EQ(CardReference::FaceIndex(CardSuit::Spade, CardRank::Two), 3);
    EXPECT_EQ(CardReference::FaceIndex(CardSuit::Spade, CardRank::Ace), 51);
    EXPECT_THROW(Card("King of Hearts"), BadCardReference);
}

struct DeckCase {
    GameName game;
    std::size_t size;
    StringArray head, tail;
};

// Four suits of 13 ranks make 52. The deck of 32 starts each suit at rank 5, the Seven, and so has
// 8 ranks.
TEST(SerializedDeck, EachGameListsSuitsThenItsRanksInOrder) {
    const DeckCase cases[] = {
        {GameName::Tbl, 52, {"0-0", "0-1", "0-2"}, {"3-11", "3-12"}},
        {GameName::Mau, 52, {"0-0", "0-1", "0-2"}, {"3-11", "3-12"}},
        {GameName::Cre, 52, {"0-0", "0-1", "0-2"}, {"3-11", "3-12"}},
        {GameName::Rem, 52, {"0-0", "0-1", "0-2"}, {"3-11", "3-12"}},
        {GameName::Sdm, 32, {"0-5", "0-6"}, {"3-11", "3-12"}},
    };
    for (const auto& c : cases) {
        const StringArray deck = GetSerializedDeck(c.game);
        // Stops the test on a wrong size, because the slices below would run past the ends of a
        // deck that is too short.
        ASSERT_EQ(deck.size(), c.size) << GameCode(c.game);
        EXPECT_EQ(StringArray(deck.begin(), deck.begin() + static_cast<long>(c.head.size())), c.head);
        EXPECT_EQ(StringArray(deck.end() - static_cast<long>(c.tail.size()), deck.end()), c.tail);
        // A set drops repeated names, so equal sizes mean that no card is there twice.
        EXPECT_EQ(std::set<std::string>(deck.begin(), deck.end()).size(), deck.size()) << "a card twice";
    }
    EXPECT_EQ(GetSerializedDeck(GameName::Sdm)[8], "1-5") << "the Diamonds follow the eight Clubs";
}

}  // namespace
}  // namespace cardroom
