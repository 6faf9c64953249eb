/*
 * Derives names and codes from catalogue entries, and answers a lookup outside the catalogue with
 * nullopt, "all" or an empty deck.
 */
#include "Catalogue/GameCatalogue.h"

#include <cctype>

namespace cardroom {

std::string GameKey(const GameEntry& entry) {
    std::string key(entry.Code);
    // The cast matters because toupper is undefined for negative char values.
    if (!key.empty()) key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
    return key;
}

std::string TableName(const GameEntry& entry) {
    return std::string(entry.Name) + "Table";
}

std::optional<GameName> ParseGameCode(std::string_view code) {
    if (const GameEntry* entry = FindGame(code)) return entry->Game;
    return std::nullopt;
}

std::string_view GameCode(GameName game) {
    const GameEntry* entry = FindGame(game);
    return entry ? entry->Code : "all";
}

std::string GameCodeList() {
    std::string list;
    const std::size_t count = std::size(GameCatalogue);
    for (std::size_t i = 0; i < count; ++i) {
        // The separator goes before an entry: with five codes, i = 1 to 3 add ", " and i = 4 adds
        // " or ".
        if (i > 0) list += i + 1 == count ? " or " : ", ";
        list += GameCatalogue[i].Code;
    }
    return list;
}

StringArray GetSerializedDeck(GameName game) {
    const GameEntry* entry = FindGame(game);
    return entry ? entry->SerializedDeck() : StringArray{};
}

}  // namespace cardroom
