#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <vector>

#include "Cards/CardId.h"
#include "Games/Team.h"

namespace cardroom {
class SubtractiveRandom;
}

namespace cardroom::Sevens {

// How a game was won: more than half of the valuable cards, all of them, or every card.
enum class WonType : int { MostOfValuables = 0, AllValuables = 1, AllCards = 2 };

// The round, scoring and computer-player rules of Sevens over plain card lists, so that the states, the
// computer player and the simulator's drivers share them. Card choices are positions in the list given.
struct Rules {
    // A hand is filled up to this many cards before each round.
    static constexpr std::size_t HandSize = 4;

    // Tens and Aces.
    static bool IsValuableCard(CardId card);
    // A Seven (wild), or a card of the rank the round was opened with.
    static bool IsContinuationCard(CardId card, CardRank firstRank);
    // The position in the round's cards (in the order played, the leader's first) of the last continuing
    // card; its player holds the round. The round must not be empty.
    static std::size_t RoundWinnerIndex(const std::vector<CardId>& board);
    // The cards each hand gets before a round: up to HandSize, or the deck shared out equally when it cannot
    // fill every hand. Every hand holds as many cards as the leader's.
    static std::size_t RefillSize(std::size_t leaderHand, std::size_t deck, std::size_t players);
    // The winning team of a game and how it won, from every team's pile; none on an equal share of the
    // valuable cards.
    static std::pair<std::optional<Team>, WonType> TeamWonAndType(
        const std::map<Team, std::vector<CardId>>& piles);

    // The computer leader's opening card: of the rank it holds most of, Sevens left out, the later rank on a
    // tie (by its first card in the hand); that rank's first card. None when only Sevens are left.
    static std::optional<std::size_t> BotStartingCard(const std::vector<CardId>& cards);
    // The first Ten or Ace.
    static std::optional<std::size_t> BotValuableCard(const std::vector<CardId>& cards);
    // The first card of the round's rank, else the first Seven.
    static std::optional<std::size_t> BotCardForWin(const std::vector<CardId>& cards, CardRank firstRank);
    // The computer's card on its turn: its opening card when the round is empty; a valuable card into a
    // round its team holds; a card that takes a round the other team holds; failing these the last card.
    // The hand must not be empty.
    static std::size_t BotPlayCard(const std::vector<CardId>& hand, const std::vector<CardId>& board,
                                   bool teamHoldsRound);
    // A computer leader that may continue: a card of the round's rank, always; else its first Seven in about
    // half of the cases (a draw from `random` above 0.5); none means it gives the round up.
    static std::optional<std::size_t> BotContinueCard(const std::vector<CardId>& hand, CardRank firstRank,
                                                      SubtractiveRandom& random);
};

}  // namespace cardroom::Sevens
