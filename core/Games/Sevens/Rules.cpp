/*
 * Works out round winners, refills, final results and computer moves from plain card lists alone.
 * Choices come back as positions in the list passed in, so a caller must index that same list,
 * unchanged. BotPlayCard picks one of three choice helpers by the state of the round and falls
 * back to the last card. BotContinueCard serves the separate decision to go on with a round and is
 * the only one that draws a random number.
 */
#include "Games/Sevens/Rules.h"

#include <algorithm>
#include <stdexcept>

#include "Utils/SubtractiveRandom.h"

namespace cardroom::Sevens {

namespace {

constexpr double ContinueWithSevenAbove = 0.5;

template <class Predicate>
std::optional<std::size_t> FirstWhere(const std::vector<CardId>& cards, Predicate&& predicate) {
    for (std::size_t i = 0; i < cards.size(); ++i)
        if (predicate(cards[i])) return i;
    return std::nullopt;
}

std::size_t Valuables(const std::vector<CardId>& cards) {
    return static_cast<std::size_t>(std::count_if(cards.begin(), cards.end(), Rules::IsValuableCard));
}

}  // namespace

bool Rules::IsValuableCard(CardId card) {
    return card.Rank == CardRank::Ten || card.Rank == CardRank::Ace;
}

bool Rules::IsContinuationCard(CardId card, CardRank firstRank) {
    return card.Rank == CardRank::Seven || card.Rank == firstRank;
}

std::size_t Rules::RoundWinnerIndex(const std::vector<CardId>& board) {
    if (board.empty()) throw std::logic_error("a round without cards has no winner");
    std::size_t index = 0;
    // The scan keeps the last match, so a later continuing card takes the round from an earlier
    // one: for 9, King, 7, 9, Ace the result is 3. The opening card matches its own rank, so index
    // 0 stands when nobody continues.
    for (std::size_t i = 0; i < board.size(); ++i)
        if (IsContinuationCard(board[i], board.front().Rank)) index = i;
    return index;
}

std::size_t Rules::RefillSize(std::size_t leaderHand, std::size_t deck, std::size_t players) {
    if (players == 0) return 0;
    // The comparison keeps the unsigned subtraction from wrapping when the hand is already full.
    std::size_t a = leaderHand < HandSize ? HandSize - leaderHand : 0;
    // Division rounds down and the rest stays in the deck: 4 players wanting 4 cards each from 10
    // get 2 each, and 2 remain.
    if (players * a > deck) a = deck / players;
    return a;
}

std::pair<std::optional<Team>, WonType> Rules::TeamWonAndType(
    const std::map<Team, std::vector<CardId>>& piles) {
    std::size_t total = 0;
    std::size_t valuables = 0;
    for (const auto& [team, pile] : piles) {
        total += pile.size();
        valuables += Valuables(pile);
    }
    // This test must come before the next one, because a pile with every card also holds every
    // valuable card and would be reported as AllValuables.
    for (const auto& [team, pile] : piles)
        if (pile.size() == total) return {team, WonType::AllCards};
    for (const auto& [team, pile] : piles)
        if (Valuables(pile) == valuables) return {team, WonType::AllValuables};
    // The map's order is First, Second.
    for (const auto& [team, pile] : piles)
        if (Valuables(pile) > valuables / 2) return {team, WonType::MostOfValuables};
    // Reached when no pile passes half: 8 valuable cards split 4 and 4 leave neither above 4. The
    // type has no meaning without a team.
    return {std::nullopt, WonType::MostOfValuables};
}

std::optional<std::size_t> Rules::BotStartingCard(const std::vector<CardId>& cards) {
    // Each rank's first position and count, the ranks in the order their first card comes.
    struct Group {
        CardRank rank;
        std::size_t first;
        std::size_t count;
    };
    std::vector<Group> groups;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        if (cards[i].Rank == CardRank::Seven) continue;
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const Group& g) { return g.rank == cards[i].Rank; });
        if (it == groups.end())
            groups.push_back({cards[i].Rank, i, 1});
        else
            ++it->count;
    }
    if (groups.empty()) return std::nullopt;
    // The stable sort keeps equal counts in order of first appearance, so back() is the later rank
    // on a tie: 9, King, King, 9 gives the King at position 1.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const Group& a, const Group& b) { return a.count < b.count; });
    return groups.back().first;
}

std::optional<std::size_t> Rules::BotValuableCard(const std::vector<CardId>& cards) {
    return FirstWhere(cards, IsValuableCard);
}

std::optional<std::size_t> Rules::BotCardForWin(const std::vector<CardId>& cards, CardRank firstRank) {
    if (auto same = FirstWhere(cards, [&](CardId c) { return c.Rank == firstRank; })) return same;
    return FirstWhere(cards, [](CardId c) { return c.Rank == CardRank::Seven; });
}

std::size_t Rules::BotPlayCard(const std::vector<CardId>& hand, const std::vector<CardId>& board,
                               bool teamHoldsRound) {
    // Also protects the fallback below, where size() - 1 would wrap on an empty hand.
    if (hand.empty()) throw std::logic_error("a computer player without cards has no card to play");
    std::optional<std::size_t> chosen;
    if (board.empty())
        chosen = BotStartingCard(hand);
    else if (teamHoldsRound)
        chosen = BotValuableCard(hand);
    else
        chosen = BotCardForWin(hand, board.front().Rank);
    return chosen.value_or(hand.size() - 1);
}

std::optional<std::size_t> Rules::BotContinueCard(const std::vector<CardId>& hand, CardRank firstRank,
                                                  SubtractiveRandom& random) {
    if (auto same = FirstWhere(hand, [&](CardId c) { return c.Rank == firstRank; })) return same;
    auto seven = FirstWhere(hand, [](CardId c) { return c.Rank == CardRank::Seven; });
    if (!seven) return std::nullopt;
    // The generator advances only when the hand has a Seven and no card of the round's rank. A
    // draw of exactly 0.5 gives the round up.
    if (random.NextDouble() > ContinueWithSevenAbove) return seven;
    return std::nullopt;
}

}  // namespace cardroom::Sevens
