/*
 * Turns a trace, one JSON object per line, into text. The first line's "initial" table picks the
 * game and starts its narrator; each later "changed" table goes to that same narrator, which
 * answers with the events to print. The narrator carries the room from line to line, so changes
 * must reach it in file order.
 */
#include "Transcript.h"

#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <stdexcept>
#include <string>

#include "Catalogue/GameCatalogue.h"
#include "Games/TableStory.h"
#include "Localization/TablePhrases.h"
#include "Localization/Translate.h"

namespace cardroom::sim {

namespace {

using Json = nlohmann::json;

PropertyValue FromJson(const Json& value) {
    if (value.is_null()) return {};
    if (value.is_boolean()) return value.get<bool>();
    // Only whole numbers are taken: 3 passes, while 1.5 matches no branch and reaches the throw.
    if (value.is_number_integer()) return value.get<std::int32_t>();
    if (value.is_string()) return value.get<std::string>();
    if (value.is_array()) {
        StringArray items;
        for (const Json& item : value)
            if (item.is_string()) items.push_back(item.get<std::string>());
        return items;
    }
    // The dump is cut to 60 characters so that a large nested value does not flood the message.
    throw std::runtime_error("a trace value of a kind no room key holds: " + value.dump().substr(0, 60));
}

// The line number serves only the error message. A key whose value is null is still set, to an
// empty value, so the narrator gets it as a change.
PropertyTable FromJson(const Json& object, std::size_t line) {
    if (!object.is_object())
        throw std::runtime_error("line " + std::to_string(line) + " of the trace is no table");
    PropertyTable table;
    for (const auto& [key, value] : object.items()) table.Set(key, FromJson(value));
    return table;
}

// Replaces the parser's own exception with one that names the line of the trace.
Json ReadLine(const std::string& text, std::size_t line) {
    try {
        return Json::parse(text);
    } catch (const Json::parse_error&) {
        throw std::runtime_error("line " + std::to_string(line) + " of the trace is not JSON");
    }
}

std::string SeatsLine(const Narrator& room, Language language) {
    std::string seats;
    for (std::int32_t seat = 0; seat < room.Seats(); ++seat) {
        seats += (seats.empty() ? "" : ", ") + TableStory::SeatName(room, seat, language);
        if (room.IsComputer(seat)) seats += " (" + Phrase(TablePhrase::Computer, language) + ")";
    }
    return seats;
}

// The game's caption as the lobby shows it, in the language when it has one.
std::string Title(const GameEntry& game, Language language) {
    // A caption wins over any translation. Without one the order is the asked language, then
    // English, then the plain name.
    if (!game.Caption.empty()) return std::string(game.Caption);
    const auto key = ParseTranslation(GameKey(game));
    if (!key) return std::string(game.Name);
    const Translate::Texts& texts = Translate::Translations().at(*key);
    auto text = texts.find(language);
    if (text == texts.end()) text = texts.find(Language::English);
    return text == texts.end() ? std::string(game.Name) : text->second;
}

}  // namespace

void PrintTranscript(std::istream& trace, std::ostream& out, Language language) {
    std::string text;
    std::size_t line = 1;
    if (!std::getline(trace, text)) throw std::runtime_error("the trace is empty");
    const Json first = ReadLine(text, line);
    // A first line that is valid JSON but no object, such as [1], also ends here, because contains
    // is false for it.
    if (!first.contains("initial")) throw std::runtime_error("the trace does not begin with the room");
    const PropertyTable initial = FromJson(first["initial"], line);
    const GameEntry* game = FindGame(static_cast<GameName>(initial.GetInt("game").value_or(-1)));
    if (!game) throw std::runtime_error("the trace's room holds no game of the catalogue");
    std::unique_ptr<Narrator> narrator = game->MakeNarrator();
    narrator->Begin(initial);
    out << Title(*game, language) << '\n';

    while (std::getline(trace, text)) {
        ++line;
        // Blank lines are skipped after being counted, so error messages keep the file's own
        // numbering.
        if (text.empty()) continue;
        const Json entry = ReadLine(text, line);
        if (!entry.contains("changed")) continue;
        for (const TableEvent& event : narrator->Apply(FromJson(entry["changed"], line))) {
            // A game's opening line stands at the margin and lists the seats; the other events are
            // indented beneath it.
            if (event.What == TableEvent::Kind::GameStarted)
                out << TableStory::Line(event, *narrator, language, TableStory::Audience::Everything) << ": "
                    << SeatsLine(*narrator, language) << '\n';
            else
                out << "  " << TableStory::Line(event, *narrator, language, TableStory::Audience::Everything)
                    << '\n';
        }
    }
}

}  // namespace cardroom::sim
