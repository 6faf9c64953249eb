/*
 * Turns a room's property table into one seat's view in a single pass, sorting each entry by its
 * value's type and then by its name. Stacks that are not open leave at most a count, save the
 * seat's own hand. KnownStock, NamedSuit, NamedWithSuit and Events stay empty here.
 */
#include "Games/Strong/ObserveRoom.h"

#include <string>

namespace cardroom::Strong {

namespace {

// The stacks that every seat sees face up; the hands and the stock are seen as counts only.
bool IsOpenStack(std::string_view key) {
    return key == "Board" || key == "Pile0" || key == "Pile1" || key.starts_with("Meld");
}

// The text keys that name a card taken from an open stack; the card a seat took ("dropCard") is left out,
// since it may have come from the stock.
bool IsOpenCard(std::string_view key) {
    return key.starts_with("tookBoard");
}

// References that do not parse are skipped, so the list can be shorter than a count taken from the
// same stack.
std::vector<CardId> Cards(const StringArray& refs) {
    std::vector<CardId> cards;
    cards.reserve(refs.size());
    for (const std::string& ref : refs)
        if (auto card = CardReference::TryParse(ref)) cards.push_back(*card);
    return cards;
}

// Without the addition zero would stay zero, since every later step maps zero to itself.
std::uint64_t Mix(std::uint64_t value) {
    value += 0x9e3779b97f4a7c15ull;
    value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ull;
    value = (value ^ (value >> 27)) * 0x94d049bb133111ebull;
    return value ^ (value >> 31);
}

}  // namespace

Observation ObserveRoom(const PropertyTable& room, GameName game, std::int32_t seat, std::int32_t seats) {
    Observation view;
    view.Game = game;
    view.Seats = seats;
    view.Seat = seat;
    // A hand the table lacks keeps the count 0.
    view.HandCounts.assign(static_cast<std::size_t>(seats > 0 ? seats : 0), 0);
    for (const auto& [key, value] : room) {
        if (const auto* number = std::get_if<std::int32_t>(&value)) {
            if (key != "seed") view.Keys.emplace(key, *number);
        } else if (const auto* flag = std::get_if<bool>(&value)) {
            view.Keys.emplace(key, *flag ? 1 : 0);
        } else if (const auto* text = std::get_if<std::string>(&value)) {
            if (!IsOpenCard(key)) continue;
            if (auto card = CardReference::TryParse(*text)) view.OpenCards.emplace(key, *card);
        } else if (const auto* refs = std::get_if<StringArray>(&value)) {
            if (IsOpenStack(key)) {
                view.OpenStacks.emplace(key, Cards(*refs));
            } else if (key == "Deck") {
                view.DeckCount = static_cast<std::int32_t>(refs->size());
            } else if (key.starts_with("Hand")) {
                const std::string digits = key.substr(4);
                // One digit only: "Hand3" is seat 3, while "Hand" and "Hand12" are passed over.
                if (digits.size() != 1 || digits[0] < '0' || digits[0] > '9') continue;
                const int handSeat = digits[0] - '0';
                if (handSeat >= seats) continue;
                view.HandCounts[static_cast<std::size_t>(handSeat)] = static_cast<std::int32_t>(refs->size());
                if (handSeat == seat) view.Hand = Cards(*refs);
            }
        }
    }
    // The unsigned cast keeps a negative number from filling the upper 32 bits when it is widened.
    const auto seed = static_cast<std::uint32_t>(room.GetInt("seed").value_or(0));
    const auto step = static_cast<std::uint32_t>(room.GetInt("step").value_or(0));
    // Mixed between the steps because a plain xor would give step 1, seat 2 the same input as step
    // 2, seat 1.
    view.SearchSeed = Mix(Mix(Mix(seed) ^ step) ^ static_cast<std::uint32_t>(seat));
    return view;
}

}  // namespace cardroom::Strong
