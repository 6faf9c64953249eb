// Sevens' round, refill, scoring and computer-player rules over plain card lists.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "CardNames.h"
#include "Games/Sevens/Rules.h"
#include "Utils/SubtractiveRandom.h"

namespace cardroom::test {
namespace {

using Sevens::Rules;
using Sevens::WonType;

// A card takes the round when it has the rank of the opening card or is a Seven, and the last such
// card on the board is the holder.
TEST(SevensRounds, TheLastContinuingCardHoldsTheRoundAndSevensAreWild) {
    struct Case {
        std::vector<CardId> board;
        std::size_t holder;
    };
    // In the eight-card board the opening Nine is followed by 9H at index 2 and 7S at index 4. The
    // Queen, Jacks and Eights neither match nor are wild, so 4 is the holder although three cards
    // lie after it.
    const Case cases[] = {
        {Cards({"KC"}), 0},
        {Cards({"KC", "8D", "7H"}), 2},  // a Seven on a King
        {Cards({"TC", "TD"}), 1},
        {Cards({"TC", "TD", "7C", "AD"}), 2},
        {Cards({"9C", "8D", "9H", "QS", "7S", "JD", "JH", "8S"}), 4},
        {Cards({"7C", "8D", "KH", "AS"}), 0},  // after an opening Seven only Sevens continue
        {Cards({"7C", "8D", "7H", "AS"}), 2},
    };
    for (const auto& c : cases) EXPECT_EQ(Rules::RoundWinnerIndex(c.board), c.holder) << c.board.size();
    // An empty board has no opening card and so no holder. That is reported as a logic error, not
    // as an index.
    EXPECT_THROW(Rules::RoundWinnerIndex({}), std::logic_error);

    // The second argument is the rank that opened the round, so a Seven and another King pass
    // while a Queen does not.
    EXPECT_TRUE(Rules::IsContinuationCard(C("7D"), CardRank::King));
    EXPECT_TRUE(Rules::IsContinuationCard(C("KD"), CardRank::King));
    EXPECT_FALSE(Rules::IsContinuationCard(C("QD"), CardRank::King));
}

// The refill is the smaller of what the hand lacks to four and the deck divided by the players.
TEST(SevensRounds, HandsAreFilledToFourOrTheDeckIsSharedOutEqually) {
    struct Case {
        std::size_t hand, deck, players, refill;
    };
    // With 2 in hand, 4 in the deck and 4 players, the hand lacks 2 but each share is 4 / 4 = 1,
    // so 1 is dealt. An empty deck and a full hand both give 0.
    const Case cases[] = {
        {0, 32, 4, 4}, {0, 32, 2, 4}, {1, 4, 2, 2},  // 2 x 3 > 4: the four cards are shared
        {3, 16, 4, 1}, {2, 4, 4, 1},  {2, 2, 2, 1}, {1, 0, 2, 0}, {4, 12, 2, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rules::RefillSize(c.hand, c.deck, c.players), c.refill)
            << c.hand << " in hand, " << c.deck << " in the deck, " << c.players << " players";
}

TEST(SevensRounds, OnlyTensAndAcesAreValuable) {
    for (const auto& card : Cards({"TC", "AD", "TH", "AS"})) EXPECT_TRUE(Rules::IsValuableCard(card));
    // A Seven is wild in play but counts for nothing in the scoring, so it stands among the plain
    // cards here.
    for (const auto& card : Cards({"7C", "8D", "9H", "JS", "QC", "KD"}))
        EXPECT_FALSE(Rules::IsValuableCard(card));
}

// Piles with the given numbers of Tens and Aces, and plain cards to make up the rest.
std::map<Team, std::vector<CardId>> Piles(int firstValuables, int firstPlain, int secondValuables,
                                          int secondPlain) {
    // Eight valuables and 24 plain cards make up the 32-card deck. The indexes are not checked, so
    // the counts for both teams together must stay within 8 and 24.
    const auto valuables = Cards({"TC", "TD", "TH", "TS", "AC", "AD", "AH", "AS"});
    const auto plain = Cards({"7C", "8C", "9C", "JC", "QC", "KC", "7D", "8D", "9D", "JD", "QD", "KD",
                              "7H", "8H", "9H", "JH", "QH", "KH", "7S", "8S", "9S", "JS", "QS", "KS"});
    // Both teams get an entry even when their pile stays empty, as in the cases where one side
    // takes every card.
    std::map<Team, std::vector<CardId>> piles{{Team::First, {}}, {Team::Second, {}}};
    // The two positions run on from the first team to the second, so no card lands in both piles.
    std::size_t v = 0, p = 0;
    for (int i = 0; i < firstValuables; ++i) piles[Team::First].push_back(valuables[v++]);
    for (int i = 0; i < firstPlain; ++i) piles[Team::First].push_back(plain[p++]);
    for (int i = 0; i < secondValuables; ++i) piles[Team::Second].push_back(valuables[v++]);
    for (int i = 0; i < secondPlain; ++i) piles[Team::Second].push_back(plain[p++]);
    return piles;
}

TEST(SevensScoring, MoreThanHalfTheValuablesAllOfThemOrEveryCardWinsAndAnEqualShareWinsNobody) {
    struct Case {
        const char* what;
        std::map<Team, std::vector<CardId>> piles;
        std::optional<Team> team;
        WonType type;
    };
    // Valuables decide, not the size of the pile: at 5:3 the first team wins with 15 cards against
    // 17. Holding all 32 cards also means holding all eight valuables, and then AllCards is the
    // type reported. A 4:4 share has no team but still carries MostOfValuables.
    const Case cases[] = {
        {"5:3", Piles(5, 10, 3, 14), Team::First, WonType::MostOfValuables},
        {"3:5", Piles(3, 14, 5, 10), Team::Second, WonType::MostOfValuables},
        {"8:0", Piles(8, 10, 0, 14), Team::First, WonType::AllValuables},
        {"0:8", Piles(0, 20, 8, 4), Team::Second, WonType::AllValuables},
        {"every card", Piles(0, 0, 8, 24), Team::Second, WonType::AllCards},
        {"every card, first", Piles(8, 24, 0, 0), Team::First, WonType::AllCards},
        {"4:4", Piles(4, 12, 4, 12), std::nullopt, WonType::MostOfValuables},
    };
    for (const auto& c : cases) {
        const auto [team, type] = Rules::TeamWonAndType(c.piles);
        EXPECT_EQ(team, c.team) << c.what;
        EXPECT_EQ(type, c.type) << c.what;
    }
}

TEST(SevensComputer, OpensWithTheRankItHoldsMostOfTheLaterRankOnATieAndNeverWithASeven) {
    struct Case {
        std::vector<CardId> hand;
        std::optional<std::size_t> card;
    };
    // Sevens are left out of the count: in the second hand three Sevens lose to a single Nine and
    // a single Jack, and the tie between those goes to the Jack at index 4. With nothing but
    // Sevens, or no cards, there is no starting card.
    const Case cases[] = {
        {Cards({"8C", "KC", "8D", "KD"}), 1},  // both twice: the King, whose first card comes later
        {Cards({"9C", "7C", "7D", "7H", "JD"}), 4},
        {Cards({"QC", "7C", "QD", "AH"}), 0},
        {Cards({"7C", "KS", "7D", "KH"}), 1},
        {Cards({"7C", "7D"}), std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(Rules::BotStartingCard(c.hand), c.card) << c.hand.size();
    // A hand of Sevens only opens with its last card.
    EXPECT_EQ(Rules::BotPlayCard(Cards({"7C", "7D", "7S"}), {}, false), 2u);
    // On an empty board the choice is the one BotStartingCard makes for the same hand.
    EXPECT_EQ(Rules::BotPlayCard(Cards({"8C", "KC", "8D", "KD"}), {}, false), 1u);
}

TEST(SevensComputer, FollowsWithAValuableForItsTeamAndTakesTheOthersRoundByRankThenBySeven) {
    struct Case {
        const char* what;
        std::vector<CardId> hand;
        std::vector<CardId> board;
        bool teamHolds;
        std::size_t card;
    };
    // The expected value is an index into the hand. For the partner the first valuable goes, here
    // the Ace at 1 ahead of the Ten at 2. Against the others a Nine is preferred even to a Seven
    // that comes earlier in the hand. When nothing suits, the last card is played.
    const Case cases[] = {
        {"partner holds, a Ten in hand", Cards({"8C", "AD", "TD"}), Cards({"9C"}), true, 1},
        {"partner holds, nothing valuable", Cards({"8C", "9D", "KH"}), Cards({"9C"}), true, 2},
        {"others hold, the rank in hand", Cards({"8C", "7D", "9H"}), Cards({"9C", "9S"}), false, 2},
        {"others hold, only a Seven", Cards({"8C", "7D", "KH"}), Cards({"9C", "9S"}), false, 1},
        {"others hold, neither", Cards({"8C", "JD", "KH"}), Cards({"9C", "9S"}), false, 2},
    };
    for (const auto& c : cases) EXPECT_EQ(Rules::BotPlayCard(c.hand, c.board, c.teamHolds), c.card) << c.what;
    // A bot must have a card to play, so an empty hand is an error even with a round under way.
    EXPECT_THROW(Rules::BotPlayCard({}, Cards({"9C"}), false), std::logic_error);
}

TEST(SevensComputer, ContinuesWithTheRoundsRankAlwaysAndWithALoneSevenInAboutHalfOfTheCases) {
    // A card of the round's rank beats a Seven and takes no draw.
    SubtractiveRandom random(5);
    EXPECT_EQ(Rules::BotContinueCard(Cards({"7C", "9D", "9H"}), CardRank::Nine, random), 1u);
    SubtractiveRandom untouched(5);
    // Two generators with the same seed give the same next number only if BotContinueCard has
    // taken nothing from the first.
    EXPECT_EQ(random.Next(), untouched.Next());

    int continued = 0;
    constexpr int Tries = 1000;
    for (int seed = 1; seed <= Tries; ++seed) {
        SubtractiveRandom rng(seed);
        // A twin generator with the same seed foretells the draw that BotContinueCard makes from
        // the other one.
        SubtractiveRandom draw(seed);
        const auto card = Rules::BotContinueCard(Cards({"8C", "7D", "KH"}), CardRank::Nine, rng);
        // The Seven is played only when the draw is above 0.5; a draw of exactly 0.5 declines.
        EXPECT_EQ(card.has_value(), draw.NextDouble() > 0.5) << seed;
        if (card) {
            EXPECT_EQ(*card, 1u);
            ++continued;
        }
    }
    // Of 1000 seeds, more than 400 and fewer than 600 must continue, which leaves room for chance
    // around one half.
    EXPECT_GT(continued, Tries * 2 / 5);
    EXPECT_LT(continued, Tries * 3 / 5);
}

}  // namespace
}  // namespace cardroom::test
