/*
 * Translates a game between its enumeration value, its short text code and its deck. ParseGameCode
 * has no table of its own but asks GameCode about the entries of AllGames, so the two directions
 * cannot drift apart.
 */
#include "Games/GameName.h"

#include "Games/CrazyEights/Props.h"
#include "Games/Maumau/Props.h"
#include "Games/Remi/Props.h"
#include "Games/Sevens/Props.h"
#include "Games/Tablanet/Props.h"

namespace cardroom {

// The match is exact, case included; "all" is recognised only if AllGames lists All.
std::optional<GameName> ParseGameCode(std::string_view code) {
    for (GameName game : AllGames)
        if (GameCode(game) == code) return game;
    return std::nullopt;
}

std::string_view GameCode(GameName game) {
    switch (game) {
        case GameName::Sdm:
            return "sdm";
        case GameName::Tbl:
            return "tbl";
        case GameName::Mau:
            return "mau";
        case GameName::Cre:
            return "cre";
        case GameName::Rem:
            return "rem";
        case GameName::All:
            break;
    }
    // Shared by All and by an integer outside the enumeration.
    return "all";
}

StringArray GetSerializedDeck(GameName game) {
    switch (game) {
        case GameName::Sdm:
            return Sevens::Props::GetSerializedDeck();
        case GameName::Tbl:
            return Tablanet::Props::GetSerializedDeck();
        case GameName::Mau:
            return Maumau::Props::GetSerializedDeck();
        case GameName::Cre:
            return CrazyEights::Props::GetSerializedDeck();
        case GameName::Rem:
            return Remi::Props::GetSerializedDeck();
        case GameName::All:
            break;
    }
    // All stands for no single game and so has no deck: the caller gets an empty array.
    return {};
}

}  // namespace cardroom
