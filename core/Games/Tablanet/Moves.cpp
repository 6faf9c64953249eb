#include "Games/Tablanet/Moves.h"

#include <algorithm>
#include <cstdint>

#include "Algorithms/Algorithms.h"
#include "Extensions/EnumerableExtensions.h"
#include "Games/Tablanet/Rules.h"

namespace cardroom::Tablanet {

namespace {

std::vector<int> ValuesAceOne(const std::vector<CardId>& cards) {
    std::vector<int> values;
    values.reserve(cards.size());
    for (CardId card : cards) values.push_back(Rules::CardValueAceOne(card));
    return values;
}

bool HasAce(const std::vector<int>& values) {
    return std::find(values.begin(), values.end(), 1) != values.end();
}

bool SplitsIntoHandValue(std::vector<int>& values, CardId handCard) {
    return Algorithms::KPartitions(values, Rules::CardValueAceOne(handCard)) ||
           Algorithms::KPartitions(values, Rules::CardValueAceAsEleven(handCard));
}

// Whether a board card stands for a value of a group found by the search.
bool Matches(CardId card, int value) {
    switch (value) {
        case 1:
        case 11:
            return card.Rank == CardRank::Ace;
        case 12:
            return card.Rank == CardRank::Jack;
        case 13:
            return card.Rank == CardRank::Queen;
        case 14:
            return card.Rank == CardRank::King;
        default:
            return Rules::CardValueAceAsEleven(card) == value;
    }
}

// The position in `remaining` of the card picked for a value: the Two of Clubs and the Ten of Diamonds
// before the other cards of their rank, otherwise the first match.
std::optional<std::size_t> PickFor(const std::vector<std::size_t>& remaining,
                                   const std::vector<CardId>& board, int value) {
    if (value == 2 || value == 10) {
        for (std::size_t i = 0; i < remaining.size(); ++i) {
            const CardId card = board[remaining[i]];
            if ((value == 2 && Rules::IsSmall(card)) || (value == 10 && Rules::IsBig(card))) return i;
        }
    }
    for (std::size_t i = 0; i < remaining.size(); ++i)
        if (Matches(board[remaining[i]], value)) return i;
    return std::nullopt;
}

// The hand cards to try: the Ten of Diamonds, the Two of Clubs, then one card of every other rank.
std::vector<std::size_t> Candidates(const std::vector<CardId>& hand) {
    std::vector<std::size_t> candidates;
    const auto add = [&](auto&& accept) {
        for (std::size_t i = 0; i < hand.size(); ++i) {
            const bool rankTaken = std::any_of(candidates.begin(), candidates.end(),
                                               [&](std::size_t c) { return hand[c].Rank == hand[i].Rank; });
            if (!rankTaken && accept(hand[i])) candidates.push_back(i);
        }
    };
    add([](CardId card) { return Rules::IsBig(card); });
    add([](CardId card) { return Rules::IsSmall(card); });
    add([](CardId) { return true; });
    return candidates;
}

// Bit s: some of `values` add up to s (below 64; every value is positive). A capture value outside it has
// no group to search for, which spares the computer players' searches most of their capture checks.
std::uint64_t SubsetSums(const std::vector<int>& values) {
    std::uint64_t sums = 1;
    for (int value : values)
        if (value < 64) sums |= sums << value;
    return sums;
}

// The board cards the greedy groups of `target` in `values` stand for, in group order.
std::vector<std::size_t> Capture(const std::vector<CardId>& board, std::vector<int>& values, int target) {
    std::vector<std::size_t> remaining(board.size());
    for (std::size_t i = 0; i < board.size(); ++i) remaining[i] = i;
    std::vector<std::size_t> take;
    for (const auto& group : Algorithms::KSubsets(values, target)) {
        for (int value : group) {
            if (auto pick = PickFor(remaining, board, value)) {
                take.push_back(remaining[*pick]);
                remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(*pick));
            }
        }
    }
    return take;
}

}  // namespace

bool Moves::IsLegalTake(CardId handCard, const std::vector<CardId>& selected) {
    std::vector<int> values = ValuesAceOne(selected);
    if (SplitsIntoHandValue(values, handCard)) return true;
    if (!HasAce(values)) return false;
    values = Rules::GetItemsWithOneAceAsEleven(values);
    return SplitsIntoHandValue(values, handCard);
}

std::size_t Moves::GetBotGiveMove(const std::vector<CardId>& handCards) {
    std::vector<std::size_t> spared, all;
    for (std::size_t i = 0; i < handCards.size(); ++i) {
        all.push_back(i);
        if (!Rules::IsSmall(handCards[i]) && !Rules::IsBig(handCards[i])) spared.push_back(i);
    }
    const auto value = [&](std::size_t i) { return Rules::CardValueAceAsEleven(handCards[i]); };
    return EnumerableExtensions::ArgMin(spared.empty() ? all : spared, value);
}

std::optional<Moves::Take> Moves::GetBotTakeMove(const std::vector<CardId>& handCards,
                                                 const std::vector<CardId>& boardCards) {
    std::vector<int> boardValues = ValuesAceOne(boardCards);
    std::optional<std::vector<int>> boardValuesAce11;
    if (HasAce(boardValues)) boardValuesAce11 = Rules::GetItemsWithOneAceAsEleven(boardValues);
    const std::uint64_t sums =
        SubsetSums(boardValues) | (boardValuesAce11 ? SubsetSums(*boardValuesAce11) : 0);

    int bestScore = 0;
    std::size_t bestCount = 0;
    std::optional<Take> best;
    for (std::size_t h : Candidates(handCards)) {
        std::vector<int> targets{Rules::CardValueAceOne(handCards[h])};
        if (handCards[h].Rank == CardRank::Ace) targets.push_back(Rules::CardValueAceAsEleven(handCards[h]));
        for (int target : targets) {
            if (target >= 64 || ((sums >> target) & 1) == 0) continue;
            std::vector<std::vector<int>*> arrays{&boardValues};
            if (boardValuesAce11 && target >= 10) arrays.push_back(&*boardValuesAce11);
            for (std::vector<int>* values : arrays) {
                auto take = Capture(boardCards, *values, target);
                if (take.empty()) continue;
                std::vector<CardId> scored{handCards[h]};
                for (std::size_t b : take) scored.push_back(boardCards[b]);
                const int score = Rules::CountScore(scored);
                if (score > bestScore || (score == bestScore && take.size() > bestCount)) {
                    bestScore = score;
                    bestCount = take.size();
                    best = Take{h, std::move(take)};
                }
            }
        }
    }
    return best;
}

namespace {

// Grows `group` (positions in `board`, rising) by the cards after `from`, marking the cards of every group
// the hand card may take. A group's values (Ace 1) never pass the highest capture value, the King's 14, so
// the search stays small on any board.
void MarkCaptures(CardId handCard, const std::vector<CardId>& board, std::size_t from, int sum,
                  std::vector<std::size_t>& group, std::vector<bool>& marked) {
    for (std::size_t i = from; i < board.size(); ++i) {
        const int value = sum + Rules::CardValueAceOne(board[i]);
        if (value > Rules::CardValueAceAsEleven({CardSuit::Club, CardRank::King})) continue;
        group.push_back(i);
        std::vector<CardId> cards;
        for (std::size_t g : group) cards.push_back(board[g]);
        if (Moves::IsLegalTake(handCard, cards))
            for (std::size_t g : group) marked[g] = true;
        MarkCaptures(handCard, board, i + 1, value, group, marked);
        group.pop_back();
    }
}

}  // namespace

std::vector<std::size_t> Moves::CapturableBoardCards(CardId handCard, const std::vector<CardId>& board) {
    std::vector<bool> marked(board.size(), false);
    std::vector<std::size_t> group;
    MarkCaptures(handCard, board, 0, 0, group, marked);
    std::vector<std::size_t> capturable;
    for (std::size_t i = 0; i < board.size(); ++i)
        if (marked[i]) capturable.push_back(i);
    return capturable;
}

bool Moves::MayPlayCarelessly(int cardsInView, int turnTime) {
    return Algorithms::Fibonacci(cardsInView) > turnTime;
}

}  // namespace cardroom::Tablanet
