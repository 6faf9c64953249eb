#include "Games/Strong/PlayRecord.h"

#include <algorithm>

namespace cardroom::Strong {

PlayRecord::Seat& PlayRecord::At(std::int32_t seat) {
    const auto index = static_cast<std::size_t>(std::max(seat, 0));
    if (_seats.size() <= index) _seats.resize(index + 1);
    return _seats[index];
}

void PlayRecord::HeldNone(std::int32_t seat, std::vector<CardId> ruledOut) {
    Seat& record = At(seat);
    record.RuledOut = std::move(ruledOut);
    record.TakenSince = 0;
}

void PlayRecord::Took(std::int32_t seat, std::int32_t count) {
    At(seat).TakenSince += std::max(count, 0);
}

void PlayRecord::Played(std::int32_t seat, CardId card) {
    Seat& record = At(seat);
    if (std::find(record.RuledOut.begin(), record.RuledOut.end(), card) == record.RuledOut.end()) return;
    if (record.TakenSince > 0)
        --record.TakenSince;
    else
        record = {};
}

}  // namespace cardroom::Strong
