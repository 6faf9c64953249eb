/*
 * Builds the properties a new Tablanet room starts with, and the names used for states and for
 * each team's tabla count.
 */
#include "Games/Tablanet/Props.h"

#include "Cards/CardId.h"
#include "Games/Tablanet/State.h"

namespace cardroom::Tablanet {

std::string_view StateName(State state) {
    // Indexed by the number of the state, so the order must follow the enum: 4 gives "Given".
    static constexpr std::string_view names[StateCount] = {"Start", "Shuffle", "Deal", "Play",
                                                           "Given", "Taken",   "End"};
    const int i = static_cast<int>(state);
    // A number outside 0 to 6 gives "?" instead of reading past the array.
    return i >= 0 && i < StateCount ? names[i] : "?";
}

std::string Props::PropTables(Team team) {
    return "tables" + std::string(TeamName(team));
}

StringArray Props::GetSerializedDeck() {
    return CardReference::SerializeDeck(CardReference::AllRanks());
}

PropertyTable Props::Get() {
    PropertyTable props{{PropStep, 0},
                        {PropState, static_cast<int>(State::Start)},
                        {PropFirst, 0},
                        {PropCurrent, 0},
                        {PropLast, 0}};
    props.Set(PropTables(Team::First), 0);
    props.Set(PropTables(Team::Second), 0);
    props.Set("Deck", GetSerializedDeck());
    return props;
}

}  // namespace cardroom::Tablanet
