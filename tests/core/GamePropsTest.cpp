/*
 * Compares the starting properties of four games with tables written out by hand, then checks the
 * size and first card of the shorter Sevens deck. A new key in a game's properties has to be added
 * to its case here too.
 */
#include <gtest/gtest.h>

#include "Cards/CardId.h"
#include "Games/CrazyEights/Props.h"
#include "Games/Maumau/Props.h"
#include "Games/Remi/Props.h"
#include "Games/Sevens/Props.h"
#include "Games/Tablanet/Props.h"

namespace cardroom {
namespace {

// What a new room of each game holds, as every device reads it when the room's first state arrives.
TEST(GameProps, EveryGameStartsAtStepZeroInItsFirstStateWithItsFullDeckAndItsOwnKeys) {
    // A table with one key turns the serialized deck into a property value, which the cases below
    // fetch with Get and share.
    const PropertyTable deck52{{"Deck", CardReference::SerializeDeck(CardReference::AllRanks())}};
    struct Case {
        const char* game;
        PropertyTable props;
        PropertyTable expected;
    };
    const std::vector<Case> cases{
        {"Sevens",
         Sevens::Props::Get(),
         {{"step", 0},
          {"state", 0},
          {"first", 0},
          {"current", 0},
          {"last", 0},
          {"Deck", Sevens::Props::GetSerializedDeck()}}},
        {"Mau-Mau",
         Maumau::Props::Get(),
         {{"step", 0},
          {"state", 0},
          {"current", 0},
          {"taken", false},
          {"clockwise", true},
          {"sevens", 0},
          {"jackSuit", 0},
          {"Deck", deck52.Get("Deck")}}},
        {"Crazy Eights",
         CrazyEights::Props::Get(),
         {{"step", 0}, {"state", 0}, {"current", 0}, {"chosenSuit", 0}, {"Deck", deck52.Get("Deck")}}},
        {"Remi",
         Remi::Props::Get(),
         {{"step", 0}, {"state", 0}, {"current", 0}, {"Deck", deck52.Get("Deck")}}},
    };
    // Tables are compared whole, so a missing or extra key fails just as a wrong value does.
    for (const auto& c : cases) EXPECT_EQ(c.props, c.expected) << c.game << ": " << ToString(c.props);
    // The deck starts at rank 5, the seven. Ranks 5 to 12 are eight cards a suit, and 8 × 4 suits
    // = 32.
    EXPECT_EQ(Sevens::Props::GetSerializedDeck().front(), "0-5");
    EXPECT_EQ(Sevens::Props::GetSerializedDeck().size(), 32u);
}

}  // namespace
}  // namespace cardroom
