#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include "Cards/CardId.h"

namespace cardroom::test {

// Cards by short names: "5H" is the Five of Hearts, "TD" the Ten of Diamonds, "JS" the Jack of Spades.
inline CardId C(std::string_view name) {
    static constexpr std::string_view ranks = "23456789TJQKA", suits = "CDHS";
    return CardId{static_cast<CardSuit>(suits.find(name[1])), static_cast<CardRank>(ranks.find(name[0]))};
}

inline std::vector<CardId> Cards(std::initializer_list<std::string_view> names) {
    std::vector<CardId> cards;
    for (auto name : names) cards.push_back(C(name));
    return cards;
}

}  // namespace cardroom::test
