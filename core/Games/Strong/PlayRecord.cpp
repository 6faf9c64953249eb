#include "Games/Strong/PlayRecord.h"

#include <algorithm>

namespace cardroom::Strong {

CardSet SetOf(const std::vector<CardId>& cards) {
    CardSet set = 0;
    for (CardId card : cards) set |= CardBit(card);
    return set;
}

PlayRecord::Seat& PlayRecord::At(std::int32_t seat) {
    const auto index = static_cast<std::size_t>(std::max(seat, 0));
    if (_seats.size() <= index) _seats.resize(index + 1);
    // Any move of the seat changes the hand the suit it named was chosen from.
    _seats[index].NamedSuit = _seats[index].NamedWithSuit = -1;
    return _seats[index];
}

void PlayRecord::Named(std::int32_t seat, CardSuit named, CardSuit wildSuit) {
    Seat& record = At(seat);
    record.NamedSuit = static_cast<std::int32_t>(named);
    record.NamedWithSuit = static_cast<std::int32_t>(wildSuit);
}

void PlayRecord::Shown(std::int32_t seat, CardId card) {
    Seat& record = At(seat);
    record.Held.push_back(card);
    record.Events.push_back({HandEvent::Kind::Received, true, card});
}

void PlayRecord::Dealt(std::int32_t seat, std::size_t count) {
    Seat& record = At(seat);
    record.Events.insert(record.Events.end(), count, HandEvent{});
}

void PlayRecord::HeldNone(std::int32_t seat, CardSet acceptable) {
    At(seat).Events.push_back({HandEvent::Kind::HeldNone, false, {}, acceptable});
}

void PlayRecord::StockRebuilt(const std::vector<CardId>& cards) {
    _knownStock.insert(_knownStock.begin(), cards.begin(), cards.end());
}

void PlayRecord::Drew(std::int32_t seat, std::size_t count, std::size_t stockCards, bool fromBack) {
    // A record that lost track of the stock (it holds more than the stock does) knows nothing of it.
    if (_knownStock.size() > stockCards) _knownStock.clear();
    count = std::min(count, stockCards);
    std::size_t known = 0;
    if (fromBack) {
        const std::size_t unknown = stockCards - _knownStock.size();
        known = count > unknown ? count - unknown : 0;
    } else {
        known = std::min(count, _knownStock.size());
    }
    Seat& record = At(seat);
    // From the back the unknown cards come first, then the known front's from its end.
    if (fromBack) record.Events.insert(record.Events.end(), count - known, HandEvent{});
    const auto from = fromBack ? _knownStock.end() - static_cast<std::ptrdiff_t>(known) : _knownStock.begin();
    const auto to = from + static_cast<std::ptrdiff_t>(known);
    if (fromBack)
        record.Held.insert(record.Held.end(), std::make_reverse_iterator(to),
                           std::make_reverse_iterator(from));
    else
        record.Held.insert(record.Held.end(), from, to);
    for (auto card = record.Held.end() - static_cast<std::ptrdiff_t>(known); card != record.Held.end();
         ++card)
        record.Events.push_back({HandEvent::Kind::Received, true, *card});
    if (!fromBack) record.Events.insert(record.Events.end(), count - known, HandEvent{});
    _knownStock.erase(from, to);
}

void PlayRecord::Played(std::int32_t seat, CardId card, CardSet acceptable, CardSet preferred) {
    Seat& record = At(seat);
    record.Events.push_back({HandEvent::Kind::Played, false, card, acceptable, preferred});
    std::erase(record.Held, card);
}

}  // namespace cardroom::Strong
