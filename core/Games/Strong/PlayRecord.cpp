/*
 * Keeps a log of hand events for each seat and one shared list of the stock's known front. Changes
 * to a seat's record go through At, which drops the suit it named, so Named has to follow the
 * Played of the same card. StockRebuilt lengthens the known front and Drew uses it up, turning its
 * cards into known Received events.
 */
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
    // Resizing can move every Seat, so a reference from an earlier call may dangle after this one.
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

// Replays the events in order: playing a card that was never known erases nothing, and a known
// card that comes back after being played is listed again.
std::vector<CardId> PlayRecord::Seat::Held() const {
    std::vector<CardId> held;
    for (const HandEvent& event : Events) {
        if (event.What == HandEvent::Kind::Received && event.Known) held.push_back(event.Card);
        if (event.What == HandEvent::Kind::Played) std::erase(held, event.Card);
    }
    return held;
}

void PlayRecord::Shown(std::int32_t seat, CardId card) {
    At(seat).Events.push_back({HandEvent::Kind::Received, true, card});
}

void PlayRecord::Dealt(std::int32_t seat, std::size_t count) {
    Seat& record = At(seat);
    // A default HandEvent is a Received with Known false, one face-down card.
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
        // With 10 cards in the stock and 3 known, 7 are unknown: drawing 8 from the back reaches 1
        // known card, drawing 5 none.
        const std::size_t unknown = stockCards - _knownStock.size();
        known = count > unknown ? count - unknown : 0;
    } else {
        known = std::min(count, _knownStock.size());
    }
    Seat& record = At(seat);
    const auto received = [&record](CardId card) {
        record.Events.push_back({HandEvent::Kind::Received, true, card});
    };
    if (fromBack) {
        // From the back the unknown cards come first, then the known front's from its end.
        record.Events.insert(record.Events.end(), count - known, HandEvent{});
        std::for_each(_knownStock.rbegin(), _knownStock.rbegin() + static_cast<std::ptrdiff_t>(known),
                      received);
        _knownStock.erase(_knownStock.end() - static_cast<std::ptrdiff_t>(known), _knownStock.end());
    } else {
        std::for_each(_knownStock.begin(), _knownStock.begin() + static_cast<std::ptrdiff_t>(known),
                      received);
        _knownStock.erase(_knownStock.begin(), _knownStock.begin() + static_cast<std::ptrdiff_t>(known));
        // From the front the known cards come first, and the draw's remainder is logged face down
        // after them.
        record.Events.insert(record.Events.end(), count - known, HandEvent{});
    }
}

void PlayRecord::Played(std::int32_t seat, CardId card, CardSet acceptable, CardSet preferred) {
    // Known stays false here, as Held reads it on Received events only.
    At(seat).Events.push_back({HandEvent::Kind::Played, false, card, acceptable, preferred});
}

}  // namespace cardroom::Strong
