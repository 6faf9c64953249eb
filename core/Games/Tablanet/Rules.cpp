/*
 * Gives cards their capture values and adds up a game's points. Both value functions read one
 * table, and the team score builds on the card points. The functions keep no state and leave the
 * caller's lists unchanged.
 */
#include "Games/Tablanet/Rules.h"

#include <algorithm>
#include <stdexcept>

namespace cardroom::Tablanet {

int Rules::CardValueAceAsEleven(CardId card) {
    // Indexed by rank with the Ace last; 11 is left to the Ace, so the Jack follows the Ten with
    // 12.
    static constexpr int values[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 11};
    const int rank = static_cast<int>(card.Rank);
    if (rank < 0 || rank > 12) throw std::out_of_range("card rank " + std::to_string(rank));
    return values[rank];
}

int Rules::CardValueAceOne(CardId card) {
    return card.Rank == CardRank::Ace ? 1 : CardValueAceAsEleven(card);
}

bool Rules::IsSmall(CardId card) {
    return card == CardId{CardSuit::Club, CardRank::Two};
}

bool Rules::IsBig(CardId card) {
    return card == CardId{CardSuit::Diamond, CardRank::Ten};
}

int Rules::CountScore(const std::vector<CardId>& cards) {
    int score = 0;
    for (CardId card : cards) {
        // The special cards go first: by value alone the Ten of Diamonds would count 1 and the Two
        // of Clubs 0.
        if (IsSmall(card))
            score += 1;
        else if (IsBig(card))
            score += 2;
        else if (CardValueAceAsEleven(card) > 9)
            score += 1;
    }
    return score;
}

std::vector<int> Rules::GetItemsWithOneAceAsEleven(std::vector<int> items) {
    if (auto ace = std::find(items.begin(), items.end(), 1); ace != items.end()) *ace = 11;
    return items;
}

std::map<Team, int> Rules::GetTeamsScore(const std::map<Team, std::vector<CardId>>& piles,
                                         const std::map<Team, int>& tablas) {
    std::map<Team, int> scores;
    for (const auto& [team, cards] : piles) scores[team] = CountScore(cards);
    const auto size = [&piles](Team team) {
        auto it = piles.find(team);
        return it == piles.end() ? std::size_t{0} : it->second.size();
    };
    // Piles of 27 and 25 give the first team 3; at 26 each neither gets the bonus.
    if (size(Team::First) > size(Team::Second))
        scores[Team::First] += 3;
    else if (size(Team::First) < size(Team::Second))
        scores[Team::Second] += 3;
    // Only teams that already have an entry get their tablas, so the caller must pass even an
    // empty pile.
    for (auto& [team, score] : scores)
        if (auto it = tablas.find(team); it != tablas.end()) score += it->second;
    return scores;
}

}  // namespace cardroom::Tablanet
