/*
 * Turns table events into localized text, one line per event. Line prepares the player's name and
 * the card texts, then picks the phrase for the event's kind and fills its placeholders. The
 * helpers keep no state between calls. The audience changes the result only for deals, draws and
 * cards taken from the deck.
 */
#include "Games/TableStory.h"

#include "Localization/TablePhrases.h"

namespace cardroom {

namespace {

// Indexed by the numeric value of the rank, so the order must match the enum: index 8 gives 10.
// The suit symbols below depend on their enum in the same way.
constexpr const char* RankTexts[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
constexpr const char* SuitSymbols[] = {"♣", "♦", "♥", "♠"};

// Only a gain needs a sign added: 5 becomes +5, 0 stays 0, and -3 brings its own minus.
std::string Signed(std::int32_t value) {
    return (value > 0 ? "+" : "") + std::to_string(value);
}

}  // namespace

std::string TableStory::CardText(CardId card) {
    return std::string(RankTexts[static_cast<int>(card.Rank)]) + SuitSymbols[static_cast<int>(card.Suit)];
}

std::string TableStory::CardsText(const std::vector<CardId>& cards) {
    std::string text;
    // The space goes in front of each card but the first, so an empty list gives an empty text.
    for (CardId card : cards) text += (text.empty() ? "" : " ") + CardText(card);
    return text;
}

std::string TableStory::SeatName(const Narrator& room, std::int32_t seat, Language language) {
    std::string name = room.Name(seat);
    // Seats count from 0 but are shown from 1.
    return name.empty() ? Phrase(TablePhrase::Seat, language, {{"n", std::to_string(seat + 1)}}) : name;
}

std::string TableStory::Line(const TableEvent& event, const Narrator& room, Language language,
                             Audience audience) {
    using Kind = TableEvent::Kind;
    using P = TablePhrase;
    const bool everything = audience == Audience::Everything;
    // Events without a seat carry -1, which must not reach SeatName, where it would be numbered as
    // seat 0.
    const std::string player = event.Seat >= 0 ? SeatName(room, event.Seat, language) : "";
    // Moves with a single card keep it first in Cards; an event without cards gives an empty text
    // here.
    const std::string card = event.Cards.empty() ? "" : CardText(event.Cards.front());
    const std::string cards = CardsText(event.Cards);
    const std::string taken = CardsText(event.Taken);
    switch (event.What) {
        case Kind::GameStarted:
            return Phrase(P::Game, language, {{"n", std::to_string(event.Number)}});
        case Kind::Dealt:
            // Hands are hidden from the table, so its readers get an empty line, which means
            // nothing to show.
            return everything ? Phrase(P::Dealt, language, {{"p", player}, {"cards", cards}}) : "";
        case Kind::Turned:
            return Phrase(P::Turned, language, {{"cards", cards}});
        case Kind::Gave:
            return Phrase(P::Gave, language, {{"p", player}, {"c", card}});
        case Kind::Captured:
            // Two lists meet here: Taken holds the captured cards, while Cards holds the one that
            // took them.
            return Phrase(event.Tabla ? P::CapturedTabla : P::Captured, language,
                          {{"p", player}, {"cards", taken}, {"c", card}});
        case Kind::Cleared:
            return Phrase(P::Cleared, language, {{"p", player}, {"cards", cards}});
        case Kind::Played:
            return Phrase(P::Played, language, {{"p", player}, {"c", card}});
        case Kind::PlayedWild:
            return Phrase(P::PlayedWild, language,
                          {{"p", player},
                           {"c", card},
                           {"s", event.Suit ? SuitSymbols[static_cast<int>(*event.Suit)] : "?"}});
        case Kind::Drew:
            // The full story names the drawn cards. The table learns only how many, from Number
            // and not from Cards, with a phrase of its own for a single card.
            if (everything) return Phrase(P::DrewCards, language, {{"p", player}, {"cards", cards}});
            if (event.Number == 1) return Phrase(P::DrewOne, language, {{"p", player}});
            return Phrase(P::DrewSome, language, {{"p", player}, {"n", std::to_string(event.Number)}});
        case Kind::Passed:
            return Phrase(P::Passed, language, {{"p", player}});
        case Kind::GaveUp:
            return Phrase(P::GaveUp, language, {{"p", player}});
        case Kind::TookRound:
            return Phrase(P::TookRound, language, {{"p", player}, {"cards", taken}});
        case Kind::TookCard:
            // A card from the table was open to all, so this test comes before the audience is
            // asked; only a card from the deck is hidden.
            if (event.FromTable) return Phrase(P::TookFromTable, language, {{"p", player}, {"c", card}});
            if (everything) return Phrase(P::TookFromDeck, language, {{"p", player}, {"c", card}});
            return Phrase(P::TookHidden, language, {{"p", player}});
        case Kind::LaidDown: {
            std::string melds;
            // Commas part the melds and spaces the cards within one, as in 3♣ 4♣ 5♣, Q♥ Q♠.
            for (const auto& meld : event.Melds) melds += (melds.empty() ? "" : ", ") + CardsText(meld);
            return Phrase(P::LaidDown, language, {{"p", player}, {"cards", melds}});
        }
        case Kind::LaidOff:
            return Phrase(P::LaidOff, language,
                          {{"p", player}, {"c", card}, {"n", std::to_string(event.Number)}});
        case Kind::Discarded:
            return Phrase(P::Discarded, language, {{"p", player}, {"c", card}});
        case Kind::Scored: {
            std::string seats;
            // The index is the seat, and Awards is read at the same index, so it needs an entry
            // for each one in Totals. An award of 5 that brings a seat to 12 shows as +5 and 12.
            for (std::size_t seat = 0; seat < event.Totals.size(); ++seat) {
                const auto s = static_cast<std::int32_t>(seat);
                seats += (seats.empty() ? "" : ", ") + Phrase(P::SeatScore, language,
                                                              {{"p", SeatName(room, s, language)},
                                                               {"n", Signed(event.Awards[seat])},
                                                               {"s", std::to_string(event.Totals[seat])}});
            }
            return Phrase(P::Score, language, {{"cards", seats}});
        }
    }
    // Each kind returns above; this serves a value outside the enum.
    return {};
}

}  // namespace cardroom
