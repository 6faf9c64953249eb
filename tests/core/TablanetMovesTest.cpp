/*
 * Checks the move logic without a table or a clock: which selections a hand card may take, which
 * board cards a hint marks, and what the computer gives or takes. One test passes the computer's
 * choices back through the capture rule, so the two have to agree. Hints and computer moves come
 * back as positions in the hand and board passed in, which makes the order of the cards in a case
 * part of what it expects.
 */
#include "Games/Tablanet/Moves.h"

#include <gtest/gtest.h>

namespace cardroom::Tablanet {
namespace {

// Cards by short names: "5H" is the Five of Hearts, "TD" the Ten of Diamonds, "AS" the Ace of Spades.
CardId C(std::string_view name) {
    static constexpr std::string_view ranks = "23456789TJQKA", suits = "CDHS";
    return CardId{static_cast<CardSuit>(suits.find(name[1])), static_cast<CardRank>(ranks.find(name[0]))};
}

std::vector<CardId> Cards(std::initializer_list<std::string_view> names) {
    std::vector<CardId> cards;
    for (auto name : names) cards.push_back(C(name));
    return cards;
}

TEST(TablanetCaptureRule, AcceptsOnlySelectionsTheGreedySplitUsesUp) {
    struct Case {
        const char* what;
        std::string_view hand;
        std::vector<CardId> selected;
        bool legal;
    };
    // Jack, Queen and King count 12, 13 and 14, and one ace of the selection may count 11. So a
    // queen takes ace and two as 11 + 2, and a jack takes two aces as 11 + 1. In the greedy
    // refusal, spending the twos on 2 + 2 + 2 leaves three fours that make no six, although three
    // pairs of 2 + 4 exist.
    const Case cases[] = {
        {"five and three with an eight", "8H", Cards({"5C", "3D"}), true},
        {"five, three and six with an eight", "8H", Cards({"5C", "3D", "6S"}), false},
        {"a single equal card", "9C", Cards({"9D"}), true},
        {"a ten and a pair making ten", "TS", Cards({"TH", "4C", "6D"}), true},
        {"an ace and a king with an ace", "AH", Cards({"AC", "KD"}), false},
        {"an ace alone with an ace", "AH", Cards({"AC"}), true},
        {"two aces with an ace", "AH", Cards({"AC", "AD"}), true},
        {"the played ace as eleven", "AH", Cards({"5C", "6D"}), true},
        {"an ace and a two with a king", "KH", Cards({"AC", "2D"}), false},
        {"an ace as eleven and a two with a queen", "QH", Cards({"AC", "2D"}), true},
        {"only the first board ace counts eleven", "JH", Cards({"AC", "AD"}), true},
        {"two board aces cannot both count eleven", "QH", Cards({"AC", "AD", "2C", "2D"}), false},
        {"three twos and three fours with a six (greedy refusal)", "6H",
         Cards({"2C", "2D", "2H", "4C", "4D", "4H"}), false},
        {"two fours and two twos with a six", "6H", Cards({"4C", "2D", "4H", "2S"}), true},
        {"court cards count twelve to fourteen", "KC", Cards({"QD", "AH"}), true},
        {"a jack does not take an ace and a ten", "JC", Cards({"AD", "TH"}), false},
    };
    for (const auto& c : cases) EXPECT_EQ(Moves::IsLegalTake(C(c.hand), c.selected), c.legal) << c.what;
}

TEST(TablanetCaptureHint, MarksEveryBoardCardSomeLegalCaptureOfTheHandCardTakes) {
    struct Case {
        const char* what;
        std::string_view hand;
        std::vector<CardId> board;
        std::vector<std::size_t> capturable;
    };
    // The expected list joins all possible captures, in board order. The seven marks the other
    // seven as well as 4 + 3; the ace marks the ace and, counted as 11, the 9 + 2.
    const Case cases[] = {
        {"an eight takes five and three, not the six", "8H", Cards({"5C", "3D", "6S"}), {0, 1}},
        {"a seven takes four and three or the other seven", "7H", Cards({"4C", "7D", "3S", "KS"}), {0, 1, 2}},
        {"an Ace takes an Ace, and Ace 11 with a King's sum",
         "AH",
         Cards({"AC", "9D", "2S", "QS"}),
         {0, 1, 2}},
        {"a King takes an Ace counted 11 with a three", "KH", Cards({"AC", "3D", "5S"}), {0, 1}},
        {"a court card takes only its own rank", "JH", Cards({"JC", "5D", "6S", "QS"}), {0}},
        {"nothing to take", "2H", Cards({"5C", "9D"}), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Moves::CapturableBoardCards(C(c.hand), c.board), c.capturable) << c.what;
}

TEST(TablanetBotGive, GivesTheSmallestCardSparingTheTwoOfClubsAndTheTenOfDiamonds) {
    struct Case {
        const char* what;
        std::vector<CardId> hand;
        std::size_t given;
    };
    // An ace counts 11 here: it goes before the jack's 12 and after the ten. The two of clubs and
    // the ten of diamonds are held back, the ten of diamonds longer.
    const Case cases[] = {
        {"the five among valuable cards", Cards({"2C", "TD", "JS", "5H", "AC", "TS"}), 3},
        {"an ace before a jack", Cards({"JS", "AC"}), 1},
        {"a ten before an ace", Cards({"AC", "TS"}), 1},
        {"the first of equal cards", Cards({"7H", "7S"}), 0},
        {"a plain two before the two of clubs", Cards({"2C", "2D"}), 1},
        {"the two of clubs before the ten of diamonds", Cards({"TD", "2C"}), 1},
        {"the ten of diamonds when it is alone", Cards({"TD"}), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Moves::GetBotGiveMove(c.hand), c.given) << c.what;
}

TEST(TablanetBotTake, PrefersCardPointsThenCardCountThenTheFirstFound) {
    struct Case {
        const char* what;
        std::vector<CardId> hand, board;
        std::optional<std::size_t> handIndex;
        std::vector<std::size_t> boardIndices;
    };
    // A king for a king brings two card points and beats 3 + 4 with a seven, which brings more
    // cards but no points. With points equal, 3 + 4 with the seven beats nine for nine, three
    // cards to two. On a full tie the earlier hand card stays.
    const Case cases[] = {
        {"only the ten of diamonds is tried and takes the two of clubs, the three and the first five",
         Cards({"TS", "TD"}),
         Cards({"5D", "5H", "2C", "3S"}),
         1,
         {2, 3, 0}},
        {"more cards win on equal points", Cards({"9C", "7C"}), Cards({"3D", "4H", "9S"}), 1, {0, 1}},
        {"the first found stays on equal points and cards",
         Cards({"7C", "8C"}),
         Cards({"3D", "4H", "5S", "3S"}),
         0,
         {0, 1}},
        {"the same the other way round", Cards({"8C", "7C"}), Cards({"3D", "4H", "5S", "3S"}), 0, {0, 2}},
        {"points beat cards", Cards({"7C", "KC"}), Cards({"3D", "4H", "KS"}), 1, {2}},
        {"a capture worth nothing beats none", Cards({"7C"}), Cards({"3D", "4H"}), 0, {0, 1}},
        {"an ace tries eleven", Cards({"AC"}), Cards({"5D", "6H"}), 0, {0, 1}},
        {"a board ace counts eleven for a queen", Cards({"QC"}), Cards({"2D", "AH"}), 0, {0, 1}},
        {"the two of clubs is picked before another two",
         Cards({"4S"}),
         Cards({"2D", "2C", "9H"}),
         0,
         {1, 0}},
        {"nothing to take", Cards({"7C", "9D"}), Cards({"3D", "KH"}), std::nullopt, {}},
        {"an empty board", Cards({"7C"}), {}, std::nullopt, {}},
    };
    for (const auto& c : cases) {
        const auto take = Moves::GetBotTakeMove(c.hand, c.board);
        ASSERT_EQ(take.has_value(), c.handIndex.has_value()) << c.what;
        if (!take) continue;
        EXPECT_EQ(take->HandIndex, *c.handIndex) << c.what;
        EXPECT_EQ(take->BoardIndices, c.boardIndices) << c.what;
    }
}

TEST(TablanetBotTake, EveryCaptureItChoosesIsOneTheRuleAccepts) {
    // The simulator's human driver plays the computer's choice through the capture rule.
    const std::vector<CardId> board = Cards({"5D", "5H", "2C", "3S", "AH", "QD", "7C", "4S"});
    // Hands of one card fix which card is played, so each pass makes the search look for a
    // different value.
    for (auto hand : {Cards({"TD"}), Cards({"AS"}), Cards({"KC"}), Cards({"9C"}), Cards({"JH"})}) {
        const auto take = Moves::GetBotTakeMove(hand, board);
        ASSERT_TRUE(take);
        std::vector<CardId> selected;
        for (std::size_t b : take->BoardIndices) selected.push_back(board[b]);
        EXPECT_TRUE(Moves::IsLegalTake(hand[take->HandIndex], selected));
    }
}

TEST(TablanetBotTake, PlaysCarelesslyOnlyWhenFibonacciOfTheCardsInViewExceedsTheTurnTime) {
    struct Case {
        int cards, turnTime;
        bool careless;
    };
    // Fibonacci of 7 is 13, above 10 but not above 20; of 8 it is 21, just above 20. Fibonacci of
    // 60 is far beyond a 32-bit int, and the answer still has to be true.
    const Case cases[] = {{5, 10, false}, {5, 20, false}, {6, 10, false}, {7, 10, true},
                          {7, 20, false}, {8, 20, true},  {0, 10, false}, {60, 20, true}};
    for (auto c : cases) EXPECT_EQ(Moves::MayPlayCarelessly(c.cards, c.turnTime), c.careless) << c.cards;
}

}  // namespace
}  // namespace cardroom::Tablanet
