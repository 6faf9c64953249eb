/*
 * Pins the numbers the game is captured and scored by: the value of each rank, the card points,
 * the award for the larger pile and for tablas, and the properties of a new room. Cards are
 * written as suit and rank indices, such as "1-8" for the Ten of Diamonds. The functions get their
 * cards as arguments, so no room or clock is set up.
 */
#include "Games/Tablanet/Rules.h"

#include <gtest/gtest.h>

#include "Games/Tablanet/Props.h"
#include "Games/Tablanet/State.h"

namespace cardroom::Tablanet {
namespace {

CardId C(const char* ref) {
    return CardReference::Parse(ref);
}

std::vector<CardId> Cards(std::initializer_list<const char*> refs) {
    std::vector<CardId> cards;
    for (const char* r : refs) cards.push_back(C(r));
    return cards;
}

TEST(TablanetCardValues, CourtCardsCountTwelveToFourteenAndTheAceOneOrEleven) {
    // Indexed by rank, with the Two at 0 and the ace at 12. The value 11 belongs to the ace, so
    // the jack follows the ten with 12.
    const int aceAsEleven[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 11};
    for (int rank = 0; rank <= 12; ++rank) {
        const CardId card{CardSuit::Heart, static_cast<CardRank>(rank)};
        EXPECT_EQ(Rules::CardValueAceAsEleven(card), aceAsEleven[rank]) << rank;
        EXPECT_EQ(Rules::CardValueAceOne(card), rank == 12 ? 1 : aceAsEleven[rank]) << rank;
    }
    EXPECT_THROW(Rules::CardValueAceAsEleven(CardId{CardSuit::Club, static_cast<CardRank>(13)}),
                 std::out_of_range);
    EXPECT_TRUE(Rules::IsSmall(C("0-0")));
    EXPECT_FALSE(Rules::IsSmall(C("1-0")));
    EXPECT_TRUE(Rules::IsBig(C("1-8")));
    EXPECT_FALSE(Rules::IsBig(C("0-8")));
}

TEST(TablanetScore, CountsTheValuableCards) {
    // Two of Clubs 1, Ten of Diamonds 2, King 1 and Nine 0. The whole deck has 20 from the ranks
    // Ten to Ace and one more for each of the two special cards, 22 in all.
    EXPECT_EQ(Rules::CountScore(Cards({"0-0", "1-8", "3-11", "2-7"})), 4);
    std::vector<CardId> deck;
    for (const auto& ref : Props::GetSerializedDeck()) deck.push_back(C(ref.c_str()));
    EXPECT_EQ(Rules::CountScore(deck), 22);
}

TEST(TablanetScore, GivesThreeForTheLargerPileAndOneForEachTabla) {
    struct Case {
        std::size_t first, second;
        int tablasFirst, tablasSecond;
        int expectedFirst, expectedSecond;
    };
    // An even split gives the 3 to nobody. In the last case the first team has 2 for its tablas
    // and the second 3 + 1 = 4.
    const Case cases[] = {{26, 26, 0, 0, 0, 0}, {27, 25, 0, 0, 3, 0}, {20, 32, 2, 1, 2, 4}};
    for (const auto& c : cases) {
        // Piles of Nines: no card points, only the count and the tablas matter.
        std::map<Team, std::vector<CardId>> piles{{Team::First, std::vector<CardId>(c.first, C("2-7"))},
                                                  {Team::Second, std::vector<CardId>(c.second, C("3-7"))}};
        auto scores =
            Rules::GetTeamsScore(piles, {{Team::First, c.tablasFirst}, {Team::Second, c.tablasSecond}});
        EXPECT_EQ(scores[Team::First], c.expectedFirst) << c.first << ":" << c.second;
        EXPECT_EQ(scores[Team::Second], c.expectedSecond) << c.first << ":" << c.second;
    }
}

TEST(TablanetScore, OnlyTheFirstAceCountsEleven) {
    EXPECT_EQ(Rules::GetItemsWithOneAceAsEleven({2, 1, 5, 1}), (std::vector<int>{2, 11, 5, 1}));
    EXPECT_EQ(Rules::GetItemsWithOneAceAsEleven({2, 5}), (std::vector<int>{2, 5}));
}

TEST(TablanetProps, ANewRoomStartsAtStepZeroWithTheFullDeck) {
    const PropertyTable props = Props::Get();
    EXPECT_EQ(props.GetInt("step"), 0);
    EXPECT_EQ(props.GetInt("state"), static_cast<int>(State::Start));
    for (const char* key : {"first", "current", "last", "tablesFirst", "tablesSecond"})
        EXPECT_EQ(props.GetInt(key), 0) << key;
    EXPECT_EQ(props.GetStringArray("Deck")->size(), 52u);
    // These keys are absent, not empty, in a new room, so a reader needs a fallback for them.
    for (const char* key : {"seed", "handCard", "boardCards", "Board", "Hand0", "Pile0"})
        EXPECT_FALSE(props.Contains(key)) << key;
    EXPECT_EQ(Props::PropTables(Team::Second), "tablesSecond");
}

}  // namespace
}  // namespace cardroom::Tablanet
