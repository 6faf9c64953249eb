/*
 * Checks the card rules of Remi by feeding fixed hands to the static functions of Rules and
 * comparing exact results. The meld cases come first, because laying off, scoring and the
 * computer's choices are then tested on melds built through Rules::Form. The later tests cover
 * what the computer lays down, lays off and discards, then the check on a first lay-down and the
 * score at the end of a round. The computer's choices come back as positions in the hand passed
 * in, so reordering the cards of such a case changes its expected numbers.
 */
#include "Games/Remi/Rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "../CardNames.h"

namespace cardroom::Remi {
namespace {

using test::C;
using test::Cards;

struct FormCase {
    // Becomes part of the generated test name, so it must be unique within the suite and hold only
    // letters and digits, unlike the free text used in the looped cases further down.
    std::string Name;
    std::vector<CardId> Given;
    // The meld the cards make, in table order; empty when they make none.
    std::vector<CardId> Laid;
    // Kind and Points are read only when Laid has cards, so cases without a meld leave them at
    // their defaults.
    MeldKind Kind = MeldKind::Set;
    int Points = 0;
};

class RemiFormTest : public ::testing::TestWithParam<FormCase> {};

TEST_P(RemiFormTest, CardsMakeTheMeldTheyShouldOrNone) {
    const FormCase& c = GetParam();
    std::optional<Meld> meld = Rules::Form(c.Given);
    if (c.Laid.empty()) {
        EXPECT_FALSE(meld) << c.Name;
        return;
    }
    // Has to stop the test on failure, since the lines below dereference the optional.
    ASSERT_TRUE(meld) << c.Name;
    EXPECT_EQ(meld->Kind, c.Kind);
    EXPECT_EQ(meld->Cards, c.Laid);
    EXPECT_EQ(Rules::Points(*meld), c.Points);
}

// The Ace is worth 11 in a set and after a King, but 1 before a Two: A 2 3 gives 6, while Q K A
// gives 31. With all thirteen cards of a suit both ends are open and the high one is expected: 44
// for Two to Nine, 40 for Ten to King and 11 make 95.
INSTANTIATE_TEST_SUITE_P(
    SetsAndRuns, RemiFormTest,
    ::testing::Values(
        FormCase{"ThreeOfARank", Cards({"7H", "7C", "7S"}), Cards({"7H", "7C", "7S"}), MeldKind::Set, 21},
        FormCase{"FourOfARank", Cards({"KH", "KC", "KS", "KD"}), Cards({"KH", "KC", "KS", "KD"}),
                 MeldKind::Set, 40},
        FormCase{"SetOfAcesCountsEleven", Cards({"AH", "AC", "AS"}), Cards({"AH", "AC", "AS"}), MeldKind::Set,
                 33},
        FormCase{"SetWithASuitTwice", Cards({"7H", "7H", "7S"}), {}},
        FormCase{"TwoCards", Cards({"7H", "7S"}), {}},
        FormCase{"MixedRanksAndSuits", Cards({"7H", "8S", "9H"}), {}},
        FormCase{"RunInAnyOrderLiesLowestFirst", Cards({"9H", "7H", "8H"}), Cards({"7H", "8H", "9H"}),
                 MeldKind::Run, 24},
        FormCase{"RunOfPictures", Cards({"QD", "JD", "TD", "KD"}), Cards({"TD", "JD", "QD", "KD"}),
                 MeldKind::Run, 40},
        FormCase{"RunWithAGap", Cards({"5H", "6H", "8H"}), {}},
        FormCase{"RunOfTwoSuits", Cards({"5H", "6H", "7S"}), {}},
        FormCase{"AceLowBeforeTheTwoCountsOne", Cards({"3S", "AS", "2S"}), Cards({"AS", "2S", "3S"}),
                 MeldKind::Run, 6},
        FormCase{"AceHighAfterTheKingCountsEleven", Cards({"AS", "KS", "QS"}), Cards({"QS", "KS", "AS"}),
                 MeldKind::Run, 31},
        FormCase{"AceNeverTurnsTheCorner", Cards({"KS", "AS", "2S"}), {}},
        FormCase{"WholeSuitCountsItsAceHigh",
                 Cards({"AC", "2C", "3C", "4C", "5C", "6C", "7C", "8C", "9C", "TC", "JC", "QC", "KC"}),
                 Cards({"2C", "3C", "4C", "5C", "6C", "7C", "8C", "9C", "TC", "JC", "QC", "KC", "AC"}),
                 MeldKind::Run, 95}),
    [](const auto& param) { return param.param.Name; });

TEST(RemiRulesTest, ACardIsLaidOffOnlyWhereItKeepsTheMeld) {
    Meld run = *Rules::Form(Cards({"5H", "6H", "7H"}));
    EXPECT_EQ(Rules::LayOff(run, C("4H"))->Cards, Cards({"4H", "5H", "6H", "7H"}));
    EXPECT_EQ(Rules::LayOff(run, C("8H"))->Cards, Cards({"5H", "6H", "7H", "8H"}));
    // The Nine is of the right suit but would leave a gap after the Seven; the Eight of Spades
    // below has the right rank but the wrong suit.
    EXPECT_FALSE(Rules::LayOff(run, C("9H")));
    EXPECT_FALSE(Rules::LayOff(run, C("8S")));

    Meld low = *Rules::Form(Cards({"2D", "3D", "4D"}));
    Meld withAce = *Rules::LayOff(low, C("AD"));
    // The side the Ace joins fixes its value: 1 + 2 + 3 + 4 = 10 here, whereas after the King it
    // is marked high.
    EXPECT_FALSE(withAce.AceHigh);
    EXPECT_EQ(Rules::Points(withAce), 10);
    Meld high = *Rules::Form(Cards({"JD", "QD", "KD"}));
    EXPECT_TRUE(Rules::LayOff(high, C("AD"))->AceHigh);

    Meld set = *Rules::Form(Cards({"9C", "9D", "9H"}));
    EXPECT_EQ(Rules::LayOff(set, C("9S"))->Cards.size(), 4u);
    // The Nine of Clubs is already in the set, and a set holds a suit once.
    EXPECT_FALSE(Rules::LayOff(set, C("9C")));
    // A set of three of a rank never turns into a run and a run never into a set.
    Meld full = *Rules::LayOff(set, C("9S"));
    EXPECT_FALSE(Rules::LayOff(full, C("9S")));
}

// A card left in hand has no place in a run, so its Ace cannot count one; this hand costs 33.
TEST(RemiRulesTest, ALeftHandCostsItsFaceValuesWithTheAceEleven) {
    EXPECT_EQ(Rules::Penalty(Cards({"AH", "KS", "TD", "2C"})), 11 + 10 + 10 + 2);
    EXPECT_EQ(Rules::Penalty({}), 0);
}

TEST(RemiRulesTest, TheComputerLaysTheMostValuableMeldFirstAndNeverACardTwice) {
    // The Kings could make a set or join the run of Spades; the run is worth more and takes the King of
    // Spades, which leaves the other Kings two, no meld.
    auto hand = Cards({"KH", "JS", "KD", "QS", "KS", "AS", "3C", "3D", "3H", "9D"});
    auto melds = Rules::BotMelds(hand);
    // Stops here on a wrong count, because the next lines index into the result.
    ASSERT_EQ(melds.size(), 2u);
    EXPECT_EQ(melds[0], (std::vector<std::size_t>{1, 3, 4, 5}));  // J Q K A of Spades, 41
    EXPECT_EQ(melds[1], (std::vector<std::size_t>{6, 7, 8}));     // the Threes, 9
    EXPECT_TRUE(Rules::BotMelds(Cards({"2H", "9C", "KD"})).empty());
}

TEST(RemiRulesTest, TheComputerLaysOffTheCostliestCardsAndGrowsTheMeldItLaidOn) {
    std::vector<Meld> table = {*Rules::Form(Cards({"5H", "6H", "7H"})),
                               *Rules::Form(Cards({"QC", "QD", "QS"}))};
    auto hand = Cards({"9H", "2C", "QH", "8H"});
    // Each choice pairs a position in the hand with a position on the table, so {2, 1} puts the
    // Queen of Hearts on the set of Queens. The Nine costs more than the Eight yet comes after it,
    // as it fits only once the Eight has extended the run. The Two of Clubs fits nowhere and stays
    // in hand.
    auto choices = Rules::BotLayOffs(hand, table);
    // The Queen (10) first, then the Eight (8) onto the run, after which the Nine fits too.
    EXPECT_EQ(choices, (std::vector<Rules::LayOffChoice>{{2, 1}, {3, 0}, {0, 0}}));
}

struct DiscardCase {
    std::string Name;
    std::vector<CardId> Hand;
    // The card the next seat is known to have taken, or nullopt when there is none to consider.
    std::optional<CardId> NextSeatTook;
    std::size_t Discard = 0;
};

class RemiDiscardTest : public ::testing::TestWithParam<DiscardCase> {};

TEST_P(RemiDiscardTest, TheComputerThrowsTheCostliestCardThatHelpsNobody) {
    const DiscardCase& c = GetParam();
    EXPECT_EQ(Rules::BotDiscard(c.Hand, c.NextSeatTook), c.Discard) << c.Name;
}

// Cards in a meld are held back first, then cards close to what the next seat took; among the rest
// the costliest goes, the earliest on a tie. A King of Diamonds is held back even two steps from
// the Jack taken. When only melds remain, the cheapest card goes: the Two at position 3, not a
// King.
INSTANTIATE_TEST_SUITE_P(
    Discards, RemiDiscardTest,
    ::testing::Values(
        DiscardCase{"CostliestLooseCard", Cards({"4C", "KD", "9S"}), std::nullopt, 1},
        DiscardCase{"FirstOnEqualCost", Cards({"KD", "QS", "2C"}), std::nullopt, 0},
        DiscardCase{"KeepsTheCardsOfAMeld", Cards({"KD", "KS", "KH", "5C"}), std::nullopt, 3},
        DiscardCase{"NotTheRankTheNextSeatTook", Cards({"KD", "QS", "2C"}), C("KH"), 1},
        DiscardCase{"NotNearTheRunTheNextSeatTook", Cards({"KD", "QS", "2C"}), C("JD"), 1},
        DiscardCase{"AceNextToTheTwoOfItsSuit", Cards({"AC", "9H"}), C("2C"), 1},
        DiscardCase{"HelpfulCardWhenNothingElseIsLoose", Cards({"KD", "5C", "5H", "5S"}), C("KH"), 0},
        DiscardCase{"FromAMeldWhenNothingIsLoose", Cards({"5C", "5H", "5S"}), std::nullopt, 0},
        DiscardCase{"TheCheapestOfMeldsAlone", Cards({"KC", "KH", "KS", "2D", "3D", "4D"}), std::nullopt, 3}),
    [](const auto& param) { return param.param.Name; });

struct LayDownCase {
    const char* Name;
    std::vector<std::vector<CardId>> Groups;
    bool Opened;
    // Holds nullopt when the lay-down is accepted; only then is Points compared.
    std::optional<Refusal> Refused;
    int Points = 0;
};

TEST(RemiLayDown, AFirstLayDownMustBeWorthTheOpeningTogetherAndEveryGroupAMeld) {
    // The opening needs 51 points over all groups: 30 + 21 passes, 30 + 20 does not. The low Ace
    // leaves 6 + 40 = 46, too little, while the high one gives 31 + 30 = 61. Once opened, the
    // threshold no longer applies, but a single bad group still refuses the whole lay-down, as
    // does an empty one.
    const LayDownCase cases[] = {
        {"51 in two melds", {Cards({"KC", "KD", "KH"}), Cards({"6S", "7S", "8S"})}, false, std::nullopt, 51},
        {"50 in two melds",
         {Cards({"KC", "KD", "KH"}), Cards({"2S", "3S", "4S", "5S", "6S"})},
         false,
         Refusal::OpeningTooLow},
        {"the low Ace counts one",
         {Cards({"AH", "2H", "3H"}), Cards({"KC", "KD", "KH", "KS"})},
         false,
         Refusal::OpeningTooLow},
        {"the high Ace counts eleven",
         {Cards({"QH", "KH", "AH"}), Cards({"JC", "JD", "JH"})},
         false,
         std::nullopt,
         61},
        {"a small meld once opened", {Cards({"2C", "2D", "2H"})}, true, std::nullopt, 6},
        {"one group that is no meld",
         {Cards({"KC", "KD", "KH"}), Cards({"6S", "7S", "9S"})},
         true,
         Refusal::NotAMeld},
        {"nothing", {}, true, Refusal::NotAMeld},
    };
    for (const LayDownCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const Rules::LayDown check = Rules::CheckLayDown(c.Groups, c.Opened);
        EXPECT_EQ(check.Refused, c.Refused);
        if (!c.Refused) {
            EXPECT_EQ(check.Melds.size(), c.Groups.size());
            EXPECT_EQ(Rules::Points(check.Melds), c.Points);
        }
    }
}

struct AwardCase {
    const char* Name;
    std::vector<std::vector<CardId>> Hands;
    // Indexed by seat like Hands, and tells whether that seat has laid anything down.
    std::vector<bool> Opened;
    std::vector<int> Awards;
};

TEST(RemiAwards, EverySeatLosesItsHandDoubledWhenItLaidNothingDownAndPartnersShareTheirTeamsScore) {
    // With four seats, seats 0 and 2 play against 1 and 3, and both partners get the team's sum.
    // Seat 2 never opened, so its Two costs 4 and its team gets -4; seats 1 and 3 lose 11 + 7 =
    // 18.
    const AwardCase cases[] = {
        {"the seat out loses nothing", {{}, Cards({"AS", "KS", "2C"})}, {true, true}, {0, -23}},
        {"doubled when nothing was laid down", {{}, Cards({"AS", "KS", "2C"})}, {true, false}, {0, -46}},
        {"no one out", {Cards({"3C"}), Cards({"4C"})}, {false, true}, {-6, -4}},
        {"four seats in two teams",
         {{}, Cards({"AS"}), Cards({"2S"}), Cards({"3S", "4S"})},
         {true, true, false, true},
         {-4, -18, -4, -18}},
    };
    for (const AwardCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Rules::Awards(c.Hands, c.Opened), c.Awards);
    }
}

}  // namespace
}  // namespace cardroom::Remi
