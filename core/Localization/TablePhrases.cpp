/*
 * Builds the sentences of the table's events and the spoken card names from constant tables with
 * one column per language. Phrase picks a template by phrase and language, falls back to English
 * where that cell is empty, and lets Fill put the values into the blanks. CardName works the same
 * way, with a template that sets the order of rank and suit. There is no changing state, so the
 * functions can be called in any order.
 */
#include "Localization/TablePhrases.h"

#include <algorithm>
#include <array>

namespace cardroom {

namespace {

using Texts = std::array<std::string_view, 4>;  // English, Slovene, Serbo-Croatian, Romanian

// The rows are found by position, so they must stand in the order of TablePhrase, and a new phrase
// needs its row at the same place in both. A surplus row does not compile, but a lacking one only
// leaves empty texts at the end. The blanks may change places between columns, as in the capture
// phrases, but their names must stay the same.
constexpr std::array<Texts, TablePhraseCount> Phrases{{
    {"Game {n}", "Igra {n}", "Partija {n}", "Jocul {n}"},
    {"Seat {n}", "Sedež {n}", "Mesto {n}", "Locul {n}"},
    {"computer", "računalnik", "računar", "calculator"},
    {"{p} is dealt {cards}", "{p} dobi {cards}", "{p} dobija {cards}", "{p} primește {cards}"},
    {"On the table: {cards}", "Na mizi: {cards}", "Na stolu: {cards}", "Pe masă: {cards}"},
    {"{p} laid {c} on the table", "{p} odloži {c} na mizo", "{p} baca {c} na sto", "{p} pune {c} pe masă"},
    {"{p} captured {cards} with {c}", "{p}: {c} pobere {cards}", "{p}: {c} nosi {cards}",
     "{p}: {c} ia {cards}"},
    {"{p} captured {cards} with {c}: tabla!", "{p}: {c} pobere {cards} – tabla!",
     "{p}: {c} nosi {cards} – tabla!", "{p}: {c} ia {cards} – tabla!"},
    {"{p} gets the cards left: {cards}", "{p} dobi preostale karte: {cards}",
     "{p} nosi preostale karte: {cards}", "{p} ia cărțile rămase: {cards}"},
    {"{p} played {c}", "{p} igra {c}", "{p} igra {c}", "{p} joacă {c}"},
    {"{p} played {c} and named {s}", "{p} igra {c} in izbere {s}", "{p} igra {c} i bira {s}",
     "{p} joacă {c} și alege {s}"},
    {"{p} drew a card", "{p} vleče karto", "{p} vuče kartu", "{p} trage o carte"},
    {"{p} drew {n} cards", "{p} vleče karte: {n}", "{p} vuče karte: {n}", "{p} trage cărți: {n}"},
    {"{p} drew {cards}", "{p} vleče {cards}", "{p} vuče {cards}", "{p} trage {cards}"},
    {"{p} passed", "{p} preskoči potezo", "{p} preskače potez", "{p} trece rândul"},
    {"{p} gave the round up", "{p} preda krog", "{p} predaje krug", "{p} cedează runda"},
    {"{p} took the round: {cards}", "{p} vzame krog: {cards}", "{p} nosi krug: {cards}",
     "{p} ia runda: {cards}"},
    {"{p} took a card from the deck", "{p} vzame karto s kupa", "{p} uzima kartu sa špila",
     "{p} ia o carte din pachet"},
    {"{p} took {c} from the deck", "{p} vzame {c} s kupa", "{p} uzima {c} sa špila", "{p} ia {c} din pachet"},
    {"{p} took {c} from the table", "{p} vzame {c} z mize", "{p} uzima {c} sa stola",
     "{p} ia {c} de pe masă"},
    {"{p} laid down {cards}", "{p} položi {cards}", "{p} spušta {cards}", "{p} așază {cards}"},
    {"{p} laid {c} off on meld {n}", "{p} doda {c} k skupini {n}", "{p} dodaje {c} na grupu {n}",
     "{p} adaugă {c} la formația {n}"},
    {"{p} discarded {c}", "{p} odvrže {c}", "{p} odbacuje {c}", "{p} aruncă {c}"},
    {"Score: {cards}", "Rezultat: {cards}", "Rezultat: {cards}", "Scor: {cards}"},
    {"{p} {n} ({s} in all)", "{p} {n} (skupaj {s})", "{p} {n} (ukupno {s})", "{p} {n} (total {s})"},
    {"playable", "lahko igraš", "može se igrati", "se poate juca"},
    {"wrong sum", "napačna vsota", "pogrešan zbir", "sumă greșită"},
    {"Four-colour deck", "Štiribarvne karte", "Karte u četiri boje", "Pachet în patru culori"},
    {"Large cards", "Velike karte", "Velike karte", "Cărți mari"},
    {"on turn", "na potezi", "na potezu", "la rând"},
    {"winner", "zmagovalec", "pobednik", "câștigător"},
    {"face-down card", "karta s hrbtom navzgor", "karta licem nadole", "carte cu fața în jos"},
    {"Game log", "Potek igre", "Tok igre", "Istoricul jocului"},
}};

// Indexed by rank, from 0 for Two to 12 for Ace, so an entry's place is its meaning: index 8 is
// Ten and index 10 is Queen.
constexpr std::array<Texts, 13> Ranks{{
    {"Two", "Dvojka", "Dvojka", "Doi"},
    {"Three", "Trojka", "Trojka", "Trei"},
    {"Four", "Štirica", "Četvorka", "Patru"},
    {"Five", "Petica", "Petica", "Cinci"},
    {"Six", "Šestica", "Šestica", "Șase"},
    {"Seven", "Sedmica", "Sedmica", "Șapte"},
    {"Eight", "Osmica", "Osmica", "Opt"},
    {"Nine", "Devetka", "Devetka", "Nouă"},
    {"Ten", "Desetka", "Desetka", "Zece"},
    {"Jack", "Fant", "Žandar", "Valet"},
    {"Queen", "Dama", "Dama", "Damă"},
    {"King", "Kralj", "Kralj", "Rege"},
    {"Ace", "As", "As", "As"},
}};

// The suit on its own, and as a card's suit ("of Hearts").
constexpr std::array<Texts, 4> Suits{{
    {"Clubs", "Križ", "Tref", "Treflă"},
    {"Diamonds", "Karo", "Karo", "Caro"},
    {"Hearts", "Srce", "Herc", "Cupă"},
    {"Spades", "Pik", "Pik", "Pică"},
}};
// In the order of the language columns. Hearts and Queen give "Queen of Hearts", "Srce Dama",
// "Herc Dama" and "Damă de Cupă".
constexpr std::array<std::string_view, 4> CardNameForms{"{r} of {s}", "{s} {r}", "{s} {r}", "{r} de {s}"};

// Turns a language into a column number, so the columns of each table here must follow the
// numbering of Language. A value outside the four columns, a negative one included, since it
// becomes huge when made unsigned, gives column 0, English.
std::size_t Index(Language language) {
    const auto i = static_cast<std::size_t>(language);
    return i < 4 ? i : 0;
}

// Fills every "{blank}" of the template in one pass, so that a value (a player's name) holding braces is
// never read as a blank itself.
std::string Fill(std::string_view text,
                 std::initializer_list<std::pair<std::string_view, std::string>> blanks) {
    // Traced with "{p} played {c}", p as Ana and c as Ten of Clubs: the first pass appends Ana and
    // moves to position 3, the second appends " played " and the card's name and reaches the end
    // at 14.
    std::string out;
    out.reserve(text.size() + 16);
    for (std::size_t at = 0; at < text.size();) {
        const auto open = text.find('{', at);
        const auto close = open == std::string_view::npos ? open : text.find('}', open);
        // Reached when no blank is left and also when a brace is opened but not closed; in both
        // cases the rest is copied as it stands.
        if (close == std::string_view::npos) {
            out.append(text.substr(at));
            break;
        }
        out.append(text.substr(at, open - at));
        const std::string_view name = text.substr(open + 1, close - open - 1);
        // Names are compared without their braces, and the first match counts if a name was given
        // twice.
        const auto* blank =
            std::find_if(blanks.begin(), blanks.end(), [&](const auto& b) { return b.first == name; });
        // A blank without a value stays in the text with its braces, which makes a forgotten
        // argument visible.
        if (blank != blanks.end())
            out.append(blank->second);
        else
            out.append(text.substr(open, close - open + 1));
        at = close + 1;
    }
    return out;
}

}  // namespace

// The range check must come first, since it guards the table access after it.
bool HasPhrase(TablePhrase phrase, Language language) {
    const auto i = static_cast<std::size_t>(phrase);
    return i < Phrases.size() && !Phrases[i][Index(language)].empty();
}

// A phrase number outside the table gives an empty string.
std::string Phrase(TablePhrase phrase, Language language,
                   std::initializer_list<std::pair<std::string_view, std::string>> blanks) {
    const auto i = static_cast<std::size_t>(phrase);
    if (i >= Phrases.size()) return {};
    return Fill(HasPhrase(phrase, language) ? Phrases[i][Index(language)] : Phrases[i][0], blanks);
}

std::string SuitName(int suit, Language language) {
    if (suit < 0 || suit > 3) return {};
    return std::string(Suits[static_cast<std::size_t>(suit)][Index(language)]);
}

// Numbers outside 0 to 3 for the suit or 0 to 12 for the rank give an empty name, so they never
// reach the tables.
std::string CardName(int suit, int rank, Language language) {
    if (suit < 0 || suit > 3 || rank < 0 || rank > 12) return {};
    return Fill(CardNameForms[Index(language)],
                {{"r", std::string(Ranks[static_cast<std::size_t>(rank)][Index(language)])},
                 {"s", SuitName(suit, language)}});
}

}  // namespace cardroom
