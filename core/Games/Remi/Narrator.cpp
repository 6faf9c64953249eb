/*
 * Tells one Remi state as table events at the moment the room leaves it. The state's parameters
 * are read from the room before the write, since that is where the move itself put them; the room
 * after it serves for the deal and for where a taken card came from. A move whose cards cannot be
 * read gives no event, and nothing is kept between calls.
 */
#include "Games/Remi/Narrator.h"

#include <algorithm>
#include <sstream>

#include "Games/Remi/Props.h"
#include "Games/Remi/State.h"

namespace cardroom::Remi {

namespace {

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

}  // namespace

void Narrator::Tell(std::int32_t left, const PropertyTable& before, const PropertyTable& after,
                    std::vector<TableEvent>& out) const {
    using Kind = TableEvent::Kind;
    auto card = [&](const char* key) { return CardList({before.GetString(key).value_or("")}); };
    switch (static_cast<State>(left)) {
        case State::Shuffle:
            TellDeal(before, after, out);
            break;
        case State::Took: {
            TableEvent take = Move(Kind::TookCard, before);
            take.Cards = card(Props::PropTookCard);
            // Also guards the reads of Cards[0] below.
            if (take.Cards.empty()) break;
            // A card taken from the table leaves it; one from the deck was never on it.
            auto holds = [](const std::vector<CardId>& cards, CardId c) {
                return std::ranges::find(cards, c) != cards.end();
            };
            take.FromTable =
                holds(Cards(before, "Board"), take.Cards[0]) && !holds(Cards(after, "Board"), take.Cards[0]);
            out.push_back(std::move(take));
            break;
        }
        case State::LaidDown: {
            TableEvent lay = Move(Kind::LaidDown, before);
            // One entry is one meld, and Words parts it into its card references.
            for (const std::string& meld : before.GetStringArray(Props::PropMelds).value_or(StringArray{}))
                lay.Melds.push_back(CardList(Words(meld)));
            if (!lay.Melds.empty()) out.push_back(std::move(lay));
            break;
        }
        case State::LaidOff: {
            TableEvent lay = Move(Kind::LaidOff, before);
            lay.Cards = card(Props::PropLayOffCard);
            // The room counts melds from 0 and the event from 1, so meld 0 is told as number 1.
            lay.Number = before.GetInt(Props::PropMeld).value_or(0) + 1;
            if (!lay.Cards.empty()) out.push_back(std::move(lay));
            break;
        }
        case State::Played: {
            TableEvent discard = Move(Kind::Discarded, before);
            discard.Cards = card(Props::PropDiscard);
            if (!discard.Cards.empty()) out.push_back(std::move(discard));
            break;
        }
        // Start, Take, Play and End tell nothing here.
        default:
            break;
    }
}

}  // namespace cardroom::Remi
