/*
 * Supplies the properties a new game starts from, with the counters and seats at 0 and the deck in
 * serialized form, and the readable names of the states.
 */
#include "Games/Sevens/Props.h"

#include "Cards/CardId.h"
#include "Games/Sevens/State.h"

namespace cardroom::Sevens {

std::string_view StateName(int value) {
    // The names stand in the order of the State numbers, so a new state must be added at the same
    // position in both.
    static constexpr std::string_view names[StateCount] = {"GameStart", "Shuffle",  "RoundStart",
                                                           "Play",      "Played",   "PlayOrSurrend",
                                                           "Surrended", "RoundEnd", "GameEnd"};
    return value >= 0 && value < StateCount ? names[value] : "?";
}

PropertyTable Props::Get() {
    return PropertyTable{{PropStep, 0},  {PropState, static_cast<int>(State::GameStart)},
                         {PropFirst, 0}, {PropCurrent, 0},
                         {PropLast, 0},  {"Deck", GetSerializedDeck()}};
}

// Sevens plays with the 32 cards from Seven to Ace.
StringArray Props::GetSerializedDeck() {
    // Eight ranks in four suits must agree with Game::DeckCards.
    return CardReference::SerializeDeck({CardRank::Seven, CardRank::Eight, CardRank::Nine, CardRank::Ten,
                                         CardRank::Jack, CardRank::Queen, CardRank::King, CardRank::Ace});
}

}  // namespace cardroom::Sevens
