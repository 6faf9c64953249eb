#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Games/CrazyEights/Game.h"
#include "Games/CrazyEights/Narrator.h"
#include "Games/CrazyEights/Props.h"
#include "Games/GameName.h"
#include "Games/Maumau/Game.h"
#include "Games/Maumau/Narrator.h"
#include "Games/Maumau/Props.h"
#include "Games/Remi/Game.h"
#include "Games/Remi/Narrator.h"
#include "Games/Remi/Props.h"
#include "Games/Sevens/Game.h"
#include "Games/Sevens/Narrator.h"
#include "Games/Sevens/Props.h"
#include "Games/Tablanet/Game.h"
#include "Games/Tablanet/Narrator.h"
#include "Games/Tablanet/Props.h"
#include "Platform/PropertyTable.h"

namespace cardroom {

// One game as everything above the games sees it: the lobby offers it, the device's scene gives it a table
// and its controller, the view draws that table, and the tools deal and play it.
struct GameEntry {
    GameName Game = GameName::All;
    // The short code the tools take ("sdm"); capitalised, it is the key of the lobby's objects of the game.
    std::string_view Code;
    // The game's name in code: the room screen's table area is Name + "Table".
    std::string_view Name;
    // The view's layout of the table (a file of the app's view, without its extension).
    std::string_view Layout;
    // The caption of the game in every language, or empty for the translated caption "<Key>Label".
    std::string_view Caption;
    // The translation key of the rules for the help panel (the name of a `Translation`), or empty for none.
    std::string_view HelpKey;
    // The game's initial "Deck".
    StringArray (*SerializedDeck)() = nullptr;
    // The game's own keys of a new room, as the lobby adds them to the room's creation properties.
    PropertyTable (*InitialProperties)() = nullptr;
    // The game's controller with every scene object it needs, made on the current device.
    std::unique_ptr<GameBase> (*MakeController)() = nullptr;
    // What reads the room's changes back into the game's moves, for the game log and the replay.
    std::unique_ptr<Narrator> (*MakeNarrator)() = nullptr;
};

namespace CatalogueDetail {
template <class TGame>
std::unique_ptr<GameBase> Make() {
    return std::make_unique<TGame>();
}
template <class TNarrator>
std::unique_ptr<Narrator> Tell() {
    return std::make_unique<TNarrator>();
}
}  // namespace CatalogueDetail

// Every game, in the order the lobby offers them. A new game is a folder under Games/ plus one entry here
// (and its table in the view).
inline constexpr GameEntry GameCatalogue[] = {
    {GameName::Sdm, "sdm", "Sevens", "SevensTable", "", "SedmiceHelp", &Sevens::Props::GetSerializedDeck,
     &Sevens::Props::Get, &CatalogueDetail::Make<Sevens::Game>, &CatalogueDetail::Tell<Sevens::Narrator>},
    {GameName::Tbl, "tbl", "Tablanet", "TablanetTable", "", "TblHelp", &Tablanet::Props::GetSerializedDeck,
     &Tablanet::Props::Get, &CatalogueDetail::Make<Tablanet::Game>,
     &CatalogueDetail::Tell<Tablanet::Narrator>},
    {GameName::Mau, "mau", "Maumau", "SheddingTable", "", "MauHelp", &Maumau::Props::GetSerializedDeck,
     &Maumau::Props::Get, &CatalogueDetail::Make<Maumau::Game>, &CatalogueDetail::Tell<Maumau::Narrator>},
    {GameName::Cre, "cre", "CrazyEights", "SheddingTable", "", "CreHelp",
     &CrazyEights::Props::GetSerializedDeck, &CrazyEights::Props::Get,
     &CatalogueDetail::Make<CrazyEights::Game>, &CatalogueDetail::Tell<CrazyEights::Narrator>},
    // Remi's name is the same in every language.
    {GameName::Rem, "rem", "Remi", "RemiTable", "Remi", "RemiHelp", &Remi::Props::GetSerializedDeck,
     &Remi::Props::Get, &CatalogueDetail::Make<Remi::Game>, &CatalogueDetail::Tell<Remi::Narrator>},
};

// The entry of a game, or none for a game outside the catalogue (All).
constexpr const GameEntry* FindGame(GameName game) {
    for (const GameEntry& entry : GameCatalogue)
        if (entry.Game == game) return &entry;
    return nullptr;
}
// The entry of a short code, or none.
constexpr const GameEntry* FindGame(std::string_view code) {
    for (const GameEntry& entry : GameCatalogue)
        if (entry.Code == code) return &entry;
    return nullptr;
}

// The key of the lobby's objects of the game: "Sdm" names "SdmToggle", "SdmHeader", "SdmHelp" and "SdmLabel".
std::string GameKey(const GameEntry& entry);
// The room screen's table area of the game ("SevensTable").
std::string TableName(const GameEntry& entry);

// The short codes the tools take; "all" for a game outside the catalogue.
std::optional<GameName> ParseGameCode(std::string_view code);
std::string_view GameCode(GameName game);
// Every short code for a usage message: "sdm, tbl, mau, cre or rem".
std::string GameCodeList();
// The serialized deck of a game; none outside the catalogue.
StringArray GetSerializedDeck(GameName game);

}  // namespace cardroom
