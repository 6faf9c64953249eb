#include "Games/Strong/PlayRecord.h"

#include <algorithm>

namespace cardroom::Strong {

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

void PlayRecord::HeldNone(std::int32_t seat, std::vector<CardId> ruledOut) {
    Seat& record = At(seat);
    record.RuledOut = std::move(ruledOut);
    record.TakenSince = 0;
}

void PlayRecord::Took(std::int32_t seat, std::int32_t count) {
    At(seat).TakenSince += std::max(count, 0);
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
    const auto from = fromBack ? _knownStock.end() - static_cast<std::ptrdiff_t>(known) : _knownStock.begin();
    const auto to = from + static_cast<std::ptrdiff_t>(known);
    if (fromBack)
        record.Held.insert(record.Held.end(), std::make_reverse_iterator(to),
                           std::make_reverse_iterator(from));
    else
        record.Held.insert(record.Held.end(), from, to);
    _knownStock.erase(from, to);
    record.TakenSince += static_cast<std::int32_t>(count - known);
}

void PlayRecord::Played(std::int32_t seat, CardId card) {
    Seat& record = At(seat);
    if (auto held = std::find(record.Held.begin(), record.Held.end(), card); held != record.Held.end()) {
        record.Held.erase(held);
        return;
    }
    if (std::find(record.RuledOut.begin(), record.RuledOut.end(), card) == record.RuledOut.end()) return;
    if (record.TakenSince > 0) {
        --record.TakenSince;
    } else {
        record.RuledOut.clear();
        record.TakenSince = 0;
    }
}

}  // namespace cardroom::Strong
