#pragma once

#include <map>
#include <vector>

#include "Cards/CardId.h"
#include "Games/Team.h"

namespace cardroom::Tablanet {

// Card values and scoring, shared by the capture rule, the computer player and the end of a game.
struct Rules {
    // Two..Ten count their number, Jack 12, Queen 13, King 14, Ace 11.
    static int CardValueAceAsEleven(CardId card);
    // As CardValueAceAsEleven, but an Ace counts 1.
    static int CardValueAceOne(CardId card);
    // The Two of Clubs.
    static bool IsSmall(CardId card);
    // The Ten of Diamonds.
    static bool IsBig(CardId card);
    // Card points: Two of Clubs 1, Ten of Diamonds 2, any other Ten, court card or Ace 1.
    static int CountScore(const std::vector<CardId>& cards);
    // A copy in which the first 1 (an Ace) counts 11.
    static std::vector<int> GetItemsWithOneAceAsEleven(std::vector<int> items);
    // Each team's score of a game: card points, 3 for the larger pile, one per tabla.
    static std::map<Team, int> GetTeamsScore(const std::map<Team, std::vector<CardId>>& piles,
                                             const std::map<Team, int>& tablas);
};

}  // namespace cardroom::Tablanet
