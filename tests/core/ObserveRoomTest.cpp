/*
 * Checks what a seat gets to know of a room when the room's properties are turned into an
 * observation. Two sample rooms, one of Tablanet and one of Remi, are changed key by key and
 * observed again. A change the seat cannot see must leave the observation equal, and a change it
 * may see must make it differ. The search seed is checked by itself, since it depends on the
 * room's seed although that key is kept out of the observation.
 */
#include "Games/Strong/ObserveRoom.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace cardroom {
namespace {

using Strong::ObserveRoom;

StringArray Refs(std::initializer_list<const char*> refs) {
    return StringArray(refs.begin(), refs.end());
}

// A four-seat Tablanet room in the middle of a deal.
PropertyTable TablanetRoom() {
    // The tests mostly look from seat 2, so Hand2 is the own hand and the other hands count as
    // hidden. Hands of 3, 2, 3 and 2 cards make a mix-up of seats show in the counts.
    return PropertyTable{{"step", 41},
                         {"state", 3},
                         {"seed", 123456},
                         {"current", 2},
                         {"first", 0},
                         {"speed", 1},
                         {"game", 1},
                         {"taken", true},
                         {"handCard", std::string("1-4")},
                         {"Hand0", Refs({"0-0", "0-1", "0-2"})},
                         {"Hand1", Refs({"1-0", "1-1"})},
                         {"Hand2", Refs({"2-0", "2-1", "2-2"})},
                         {"Hand3", Refs({"3-0", "3-1"})},
                         {"Deck", Refs({"0-9", "1-9", "2-9", "3-9"})},
                         {"Board", Refs({"0-12", "1-12"})},
                         {"Pile0", Refs({"2-12"})},
                         {"Pile1", Refs({"3-12", "0-11"})}};
}

TEST(ObserveRoom, SeesItsOwnHandTheOpenStacksAndOnlyTheCountsOfTheRest) {
    const auto view = ObserveRoom(TablanetRoom(), GameName::Tbl, 2, 4);
    EXPECT_EQ(view.Seat, 2);
    EXPECT_EQ(view.Seats, 4);
    EXPECT_EQ(view.Hand, (std::vector<CardId>{{CardSuit::Heart, CardRank::Two},
                                              {CardSuit::Heart, CardRank::Three},
                                              {CardSuit::Heart, CardRank::Four}}));
    // The counts are in seat order and include the observer's own hand.
    EXPECT_EQ(view.HandCounts, (std::vector<std::int32_t>{3, 2, 3, 2}));
    EXPECT_EQ(view.DeckCount, 4);
    EXPECT_EQ(view.Stack("Board").size(), 2u);
    EXPECT_EQ(view.Stack("Pile1").size(), 2u);
    // A stack the room does not have reads as empty, so callers need not ask first whether it
    // exists.
    EXPECT_TRUE(view.Stack("Meld0").empty());
    EXPECT_EQ(view.Key("current"), 2);
    // A boolean property is read as a number, so true gives 1.
    EXPECT_EQ(view.Key("taken"), 1);
    EXPECT_EQ(view.OpenStacks.count("Deck"), 0u);
    EXPECT_EQ(view.OpenStacks.count("Hand0"), 0u);
}

TEST(ObserveRoom, LeavesTheShuffleSeedOutOfItsKeys) {
    const auto view = ObserveRoom(TablanetRoom(), GameName::Tbl, 0, 4);
    EXPECT_EQ(view.Keys.count("seed"), 0u);
    // The second argument is what a missing key gives; -1 coming back shows that the seed was not
    // found.
    EXPECT_EQ(view.Key("seed", -1), -1);
}

// Rooms that differ only where the seat cannot look: the other hands, the stock's order and which unseen
// card lies where.
TEST(ObserveRoom, TwoRoomsThatDifferOnlyInHiddenCardsGiveTheSameObservation) {
    const PropertyTable room = TablanetRoom();
    struct Change {
        const char* name;
        std::vector<std::pair<const char*, StringArray>> stacks;
    };
    // Each change keeps the number of cards in every stack it touches, because the counts are open
    // and would make the observations differ. In the first one Hand1 still has two cards and the
    // deck four, although the cards themselves have changed.
    const std::vector<Change> changes{
        {"another hand's cards",
         {{"Hand1", Refs({"1-5", "1-6"})}, {"Deck", Refs({"0-9", "1-9", "1-0", "1-1"})}}},
        {"the stock's order", {{"Deck", Refs({"3-9", "2-9", "1-9", "0-9"})}}},
        {"cards swapped between hands", {{"Hand1", Refs({"3-0", "3-1"})}, {"Hand3", Refs({"1-0", "1-1"})}}},
        {"a hand and the stock",
         {{"Hand0", Refs({"0-9", "1-9", "2-9"})}, {"Deck", Refs({"0-0", "0-1", "0-2", "3-9"})}}},
    };
    for (const Change& change : changes) {
        PropertyTable other = room;
        for (const auto& [key, cards] : change.stacks) other.Set(key, cards);
        EXPECT_EQ(ObserveRoom(room, GameName::Tbl, 2, 4), ObserveRoom(other, GameName::Tbl, 2, 4))
            << change.name;
    }
}

TEST(ObserveRoom, SeesEveryChangeInWhatTheSeatMayKnow) {
    const PropertyTable room = TablanetRoom();
    // Each entry is applied alone to a fresh copy of the room, so each must be enough to change
    // the observation. For Hand2 the count stays at three and only a card differs. For Hand1 and
    // the deck it is the count that tells, 2 to 1 and 4 to 1.
    const std::vector<std::pair<const char*, PropertyValue>> changes{
        {"Hand2", Refs({"2-0", "2-1", "2-3"})},
        {"Board", Refs({"0-12"})},
        {"Pile0", Refs({"2-12", "2-11"})},
        {"Hand1", Refs({"1-0"})},
        {"Deck", Refs({"0-9"})},
        {"current", 3},
        {"step", 42},
    };
    for (const auto& [key, value] : changes) {
        PropertyTable other = room;
        other.Set(key, value);
        EXPECT_NE(ObserveRoom(room, GameName::Tbl, 2, 4), ObserveRoom(other, GameName::Tbl, 2, 4)) << key;
    }
}

// A two-seat Remi room: seat 0 has just drawn from the deck ("dropCard"); seat 1 took the board's card
// last turn and laid it down.
PropertyTable RemiRoom() {
    return PropertyTable{{"step", 17},
                         {"state", 4},
                         {"seed", 99},
                         {"current", 0},
                         {"game", 4},
                         {"opened0", false},
                         {"opened1", true},
                         {"tookBoard0", std::string("")},
                         {"tookBoard1", std::string("2-5")},
                         {"dropCard", std::string("0-9")},
                         {"Hand0", Refs({"0-0", "0-1", "0-9"})},
                         {"Hand1", Refs({"1-0", "1-1"})},
                         {"Deck", Refs({"3-9", "3-10", "3-11"})},
                         {"Board", Refs({"1-12", "2-12"})},
                         {"Meld0", Refs({"2-3", "2-4", "2-5"})}};
}

TEST(ObserveRoom, SeesTheCardsTakenFromTheBoardButNotTheCardDrawnFromTheDeck) {
    const auto view = ObserveRoom(RemiRoom(), GameName::Rem, 1, 2);
    // "dropCard" must not appear here, as seat 1 may not learn what seat 0 drew. The card in
    // "tookBoard1" was lying open, so it is listed: "2-5" is the seven of hearts.
    EXPECT_EQ(
        view.OpenCards,
        (std::map<std::string, CardId, std::less<>>{{"tookBoard1", {CardSuit::Heart, CardRank::Seven}}}));
    EXPECT_EQ(view.Stack("Meld0").size(), 3u);
    EXPECT_EQ(view.Key("opened1"), 1);
    // Whatever seat 0 drew, and whatever else it holds, seat 1 sees the same.
    PropertyTable other = RemiRoom();
    // These three writes belong together: "3-9" and "0-9" change places between the deck and the
    // hand of seat 0, so both stacks keep three cards and the room stays consistent.
    other.Set("dropCard", std::string("3-9"));
    other.Set("Hand0", Refs({"0-0", "0-1", "3-9"}));
    other.Set("Deck", Refs({"0-9", "3-10", "3-11"}));
    EXPECT_EQ(ObserveRoom(other, GameName::Rem, 1, 2), view);
    // What seat 1 took from the board is open to both.
    other.Set("tookBoard1", std::string("1-12"));
    EXPECT_NE(ObserveRoom(other, GameName::Rem, 1, 2), view);
}

TEST(ObserveRoom, MixesTheSearchSeedFromTheSeedTheStepAndTheSeat) {
    const PropertyTable room = TablanetRoom();
    // Observing the same room from the same seat must give the same number again, so that a search
    // started from it can be repeated. Another seat or another room seed must give a different
    // one.
    const auto seed = ObserveRoom(room, GameName::Tbl, 2, 4).SearchSeed;
    EXPECT_EQ(seed, ObserveRoom(room, GameName::Tbl, 2, 4).SearchSeed);
    EXPECT_NE(seed, ObserveRoom(room, GameName::Tbl, 0, 4).SearchSeed);
    PropertyTable reseeded = room;
    reseeded.Set("seed", 654321);
    EXPECT_NE(seed, ObserveRoom(reseeded, GameName::Tbl, 2, 4).SearchSeed);
}

}  // namespace
}  // namespace cardroom
