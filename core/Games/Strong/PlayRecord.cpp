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
    if (!record.RuledOut.empty()) {
        record.Earlier.push_back({std::move(record.RuledOut), record.TakenSince});
        if (record.Earlier.size() > EarlierRulings) record.Earlier.erase(record.Earlier.begin());
    }
    record.RuledOut = std::move(ruledOut);
    record.TakenSince = 0;
}

void PlayRecord::Took(std::int32_t seat, std::int32_t count) {
    Seat& record = At(seat);
    record.TakenSince += std::max(count, 0);
    for (Ruling& ruling : record.Earlier) ruling.TakenSince += std::max(count, 0);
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
    for (Ruling& ruling : record.Earlier) ruling.TakenSince += static_cast<std::int32_t>(count - known);
}

void PlayRecord::Played(std::int32_t seat, CardId card) {
    Seat& record = At(seat);
    if (auto held = std::find(record.Held.begin(), record.Held.end(), card); held != record.Held.end()) {
        record.Held.erase(held);
        return;
    }
    // A card a ruling had ruled out is one taken since it; without one, the ruling was a draw by choice.
    const auto spend = [card](Ruling& ruling) {
        if (std::find(ruling.RuledOut.begin(), ruling.RuledOut.end(), card) == ruling.RuledOut.end())
            return true;
        if (ruling.TakenSince == 0) return false;
        --ruling.TakenSince;
        return true;
    };
    std::erase_if(record.Earlier, [&spend](Ruling& ruling) { return !spend(ruling); });
    Ruling last{std::move(record.RuledOut), record.TakenSince};
    if (!spend(last)) last = {};
    record.RuledOut = std::move(last.RuledOut);
    record.TakenSince = last.TakenSince;
}

}  // namespace cardroom::Strong
