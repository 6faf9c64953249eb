/*
 * Turns room changes into table events by comparing the room before and after a write. Begin sets
 * the starting picture without telling anything; Apply then has to receive the changes in order,
 * since each is merged into _room and read against what came before. The game's own Tell describes
 * the move, with the helpers here for seats, cards and deals, and TellScore adds the result last.
 */
#include "Games/Narrator.h"

#include <algorithm>
#include <charconv>

#include "Core/Player.h"
#include "Games/GameBase.h"

namespace cardroom {

bool TableEvent::IsMove() const {
    return What != Kind::GameStarted && What != Kind::Dealt && What != Kind::Turned && What != Kind::Scored;
}

void Narrator::Begin(const PropertyTable& room) {
    _room = room;
}

std::vector<TableEvent> Narrator::Apply(const PropertyTable& changed) {
    // A copy, because the merge below overwrites the values the events are compared with.
    const PropertyTable before = _room;
    _room.Merge(changed);
    std::vector<TableEvent> events;
    // The state being left tells what the write did: Mau-Mau's Dropped writes Play together with
    // the changed board, so the drop is told when Dropped is left. Without an earlier state there
    // is no move to tell.
    const auto left = before.GetInt(GameBase::PropState);
    if (changed.GetInt(GameBase::PropState) && left) {
        // Every game's first two states are its start and its shuffle.
        if (*left == 0) {
            events.push_back(TableEvent::Of(TableEvent::Kind::GameStarted));
            events.back().Number = ++_games;
        }
        Tell(*left, before, _room, events);
    }
    TellScore(before, changed, events);
    return events;
}

// The highest taken seat plus one, not the number of players: with seats 0 and 3 taken the result
// is 4, so loops over it also meet empty seats.
std::int32_t Narrator::Seats() const {
    std::int32_t seats = 0;
    constexpr std::string_view prefix = "player";
    for (const auto& [key, value] : _room) {
        if (!key.starts_with(prefix) || !key.ends_with("-ID")) continue;
        std::int32_t seat = -1;
        const char* first = key.data() + prefix.size();
        auto [end, error] = std::from_chars(first, key.data() + key.size(), seat);
        // For "player3-ID" the number ends at the second '-', and seat 3 gives 4. The "-ID" ending
        // keeps end inside the key, so it can be read. The upper bound keeps a stray large number
        // from stretching the loops over the seats.
        if (error == std::errc() && *end == '-' && seat >= 0 && seat < 16) seats = std::max(seats, seat + 1);
    }
    return seats;
}

std::string Narrator::Name(std::int32_t seat) const {
    return _room.GetString(Player::PropName(seat)).value_or("");
}

bool Narrator::IsComputer(std::int32_t seat) const {
    // A seat without an id compares unequal and so counts as no computer.
    return _room.GetString(Player::PropId(seat)) == std::string(Player::BotId);
}

std::vector<CardId> Narrator::CardList(const std::vector<std::string>& references) {
    std::vector<CardId> cards;
    cards.reserve(references.size());
    for (const std::string& reference : references)
        if (auto card = CardReference::TryParse(reference)) cards.push_back(*card);
    return cards;
}

std::vector<CardId> Narrator::Cards(const PropertyTable& room, std::string_view key) {
    return CardList(room.GetStringArray(key).value_or(StringArray{}));
}

// Cards of the later list that the earlier one lacked, in the later order: from A, B to B, C, D it
// gives C, D. Removed cards do not show, and a missing key counts as an empty list.
std::vector<CardId> Narrator::Added(const PropertyTable& before, const PropertyTable& after,
                                    std::string_view key) {
    const std::vector<CardId> had = Cards(before, key);
    std::vector<CardId> added;
    for (CardId card : Cards(after, key))
        if (std::ranges::find(had, card) == had.end()) added.push_back(card);
    return added;
}

std::int32_t Narrator::Current(const PropertyTable& room) {
    return room.GetInt(GameBase::PropCurrent).value_or(0);
}

TableEvent Narrator::Move(TableEvent::Kind what, const PropertyTable& before) {
    // The seat is read from the room before the write, which may already name the next player:
    // when seat 2 drops and the write sets "current" to 3, the move is still told of seat 2.
    return TableEvent::Of(what, Current(before));
}

void Narrator::TellDeal(const PropertyTable& before, const PropertyTable& after,
                        std::vector<TableEvent>& out) const {
    for (std::int32_t seat = 0; seat < Seats(); ++seat) {
        std::vector<CardId> cards = Added(before, after, "Hand" + std::to_string(seat));
        if (!cards.empty()) out.push_back(TableEvent::Of(TableEvent::Kind::Dealt, seat, std::move(cards)));
    }
    std::vector<CardId> board = Added(before, after, "Board");
    // Cards turned up belong to nobody, hence seat -1.
    if (!board.empty()) out.push_back(TableEvent::Of(TableEvent::Kind::Turned, -1, std::move(board)));
}

// Needs _room already merged, as it holds the new totals while before holds the old ones.
void Narrator::TellScore(const PropertyTable& before, const PropertyTable& changed,
                         std::vector<TableEvent>& out) const {
    // The seats' totals change once a game, all in the write that ends it; a seat taken sets its total
    // without a state and tells nothing.
    if (!changed.Contains(GameBase::PropState)) return;
    TableEvent score = TableEvent::Of(TableEvent::Kind::Scored);
    bool scored = false;
    for (std::int32_t seat = 0; seat < Seats(); ++seat) {
        const std::string key = Player::PropPoints(seat);
        const std::int32_t total = _room.GetInt(key).value_or(0);
        scored = scored || changed.Contains(key);
        // Awards and Totals get an entry for each seat, changed or not, so the index is the seat:
        // a total going from 3 to 4 gives an award of 1, an unchanged one 0.
        score.Awards.push_back(total - before.GetInt(key).value_or(0));
        score.Totals.push_back(total);
    }
    if (scored) out.push_back(std::move(score));
}

}  // namespace cardroom
