/*
 * Judges melds, counts points and picks the computer player's cards, all without touching the
 * room. Form is the centre: it decides whether cards make a set or a run, and CheckLayDown, LayOff
 * and BotMelds build on it. CandidateMelds lists what a hand could lay, overlaps included;
 * BotMelds chooses from that list, and BotDiscard uses it to see which cards are worth keeping.
 * The computer player's choices are positions in the hand passed in, so they hold only while that
 * hand keeps its order.
 */
#include "Games/Remi/Rules.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <numeric>
#include <stdexcept>
#include <tuple>

namespace cardroom::Remi {

namespace {

// One below the Two, whose place is 0, so that Ace, Two, Three stand at -1, 0, 1.
constexpr int AceLowPlace = -1;

int Place(CardRank rank, bool aceLow) {
    return rank == CardRank::Ace && aceLow ? AceLowPlace : static_cast<int>(rank);
}

bool SameSuit(const std::vector<CardId>& cards) {
    return std::all_of(cards.begin(), cards.end(), [&](CardId c) { return c.Suit == cards.front().Suit; });
}

bool HasAce(const std::vector<CardId>& cards) {
    return std::any_of(cards.begin(), cards.end(), [](CardId c) { return c.Rank == CardRank::Ace; });
}

// A set has one rank and no suit twice, hence at most four cards. The lower limit is checked by
// Form, and the cards keep the order given.
std::optional<Meld> FormSet(const std::vector<CardId>& cards) {
    if (cards.size() > std::size(AllSuits)) return std::nullopt;
    std::array<bool, std::size(AllSuits)> seen{};
    for (CardId card : cards) {
        if (card.Rank != cards.front().Rank) return std::nullopt;
        bool& suit = seen[static_cast<std::size_t>(card.Suit)];
        if (suit) return std::nullopt;
        suit = true;
    }
    return Meld{MeldKind::Set, cards, false};
}

// The cards of one suit as a run with the Ace low or high, sorted, if they follow each other without a gap.
std::optional<Meld> FormRun(std::vector<CardId> cards, bool aceLow) {
    std::sort(cards.begin(), cards.end(),
              [&](CardId a, CardId b) { return Place(a.Rank, aceLow) < Place(b.Rank, aceLow); });
    // Each place must be exactly one above the last, so a repeated card fails as well as a gap.
    // Queen, King, Ace pass with the Ace high at 10, 11, 12; King, Ace, Two fail both ways, since
    // a run does not go round the corner.
    for (std::size_t i = 1; i < cards.size(); ++i)
        if (Place(cards[i].Rank, aceLow) != Place(cards[i - 1].Rank, aceLow) + 1) return std::nullopt;
    // Worked out before the cards are moved into the meld. It stays false for a run that has no
    // Ace.
    bool aceHigh = !aceLow && HasAce(cards);
    return Meld{MeldKind::Run, std::move(cards), aceHigh};
}

// Ace high is tried first, so a whole suit, which fits both ways, counts its Ace 11.
std::optional<Meld> FormRun(const std::vector<CardId>& cards) {
    if (!SameSuit(cards)) return std::nullopt;
    if (auto high = FormRun(cards, false)) return high;
    return FormRun(cards, true);
}

// Every meld the hand could make, as positions: each set of three or four of a rank, and each stretch of
// three or more consecutive cards of a suit (with the Ace at either end of the suit's line).
std::vector<std::vector<std::size_t>> CandidateMelds(const std::vector<CardId>& hand) {
    std::vector<std::vector<std::size_t>> found;
    for (int rank = 0; rank <= static_cast<int>(CardRank::Ace); ++rank) {
        std::vector<std::size_t> group;
        for (std::size_t i = 0; i < hand.size(); ++i)
            if (static_cast<int>(hand[i].Rank) == rank) group.push_back(i);
        if (group.size() < Rules::MeldMinimum) continue;
        found.push_back(group);
        // Three of a rank make one candidate. Four make five: the whole group, and the four threes
        // that each leave one card out.
        if (group.size() == Rules::MeldMinimum) continue;
        for (std::size_t skip = 0; skip < group.size(); ++skip) {
            std::vector<std::size_t> three;
            for (std::size_t k = 0; k < group.size(); ++k)
                if (k != skip) three.push_back(group[k]);
            found.push_back(std::move(three));
        }
    }
    // The suit's line runs from the low Ace to the high Ace: places -1 to 12.
    constexpr int lineStart = AceLowPlace, lineEnd = static_cast<int>(CardRank::Ace);
    for (CardSuit suit : AllSuits) {
        // Fourteen slots hold hand positions: slot 0 for the low Ace, 1 for the Two, up to 13 for
        // the high Ace.
        std::array<std::optional<std::size_t>, lineEnd - lineStart + 1> at{};
        for (std::size_t i = 0; i < hand.size(); ++i) {
            if (hand[i].Suit != suit) continue;
            at[static_cast<std::size_t>(Place(hand[i].Rank, false) - lineStart)] = i;
            // The same Ace fills both ends, so it can serve Ace, Two, Three or Queen, King, Ace.
            if (hand[i].Rank == CardRank::Ace) at[0] = i;
        }
        for (std::size_t from = 0; from < at.size(); ++from)
            for (std::size_t to = from + Rules::MeldMinimum - 1; to < at.size() && at[to]; ++to) {
                // A gap ends this start, since a longer stretch would contain it too. Five to
                // Eight of a suit gives 5-6-7, 5-6-7-8 and then, from the next start, 6-7-8.
                if (!std::all_of(at.begin() + static_cast<std::ptrdiff_t>(from),
                                 at.begin() + static_cast<std::ptrdiff_t>(to) + 1, [](auto& p) { return p; }))
                    break;
                std::vector<std::size_t> run;
                for (std::size_t k = from; k <= to; ++k) run.push_back(*at[k]);
                found.push_back(std::move(run));
            }
    }
    return found;
}

std::vector<CardId> CardsAt(const std::vector<CardId>& hand, const std::vector<std::size_t>& positions) {
    std::vector<CardId> cards;
    for (std::size_t p : positions) cards.push_back(hand[p]);
    return cards;
}

// Ranks apart, counting the Ace next to the Two as well as next to the King.
int RankDistance(CardRank a, CardRank b) {
    // Ace and Two are 12 apart with the Ace high and 1 with it low; Ace and King the other way
    // round. The smaller distance counts.
    int high = std::abs(Place(a, false) - Place(b, false));
    int low = std::abs(Place(a, true) - Place(b, true));
    return std::min(high, low);
}

// The first position of the most costly card among those `allowed`, or none.
std::optional<std::size_t> MostCostly(const std::vector<CardId>& hand, const std::vector<bool>& allowed) {
    // Only a strictly higher cost replaces the best, so the first of equally costly cards wins.
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < hand.size(); ++i)
        if (allowed[i] &&
            (!best || Rules::PenaltyPoints(hand[i].Rank) > Rules::PenaltyPoints(hand[*best].Rank)))
            best = i;
    return best;
}

}  // namespace

int Rules::MeldPoints(CardRank rank, bool aceLow) {
    // Tested before the Jack line, because the Ace ranks above the Jack and would otherwise count
    // 10.
    if (rank == CardRank::Ace) return aceLow ? 1 : 11;
    if (rank >= CardRank::Jack) return 10;
    // The Two has rank value 0, so adding 2 gives the number on the card, up to 10 for the Ten.
    return static_cast<int>(rank) + 2;
}

// An Ace left in the hand counts 11, whichever meld it might have joined.
int Rules::PenaltyPoints(CardRank rank) {
    return MeldPoints(rank, false);
}

int Rules::Penalty(const std::vector<CardId>& hand) {
    return std::accumulate(hand.begin(), hand.end(), 0,
                           [](int sum, CardId card) { return sum + PenaltyPoints(card.Rank); });
}

std::optional<Meld> Rules::Form(const std::vector<CardId>& cards) {
    // Also ensures that the helpers, which look at the first card, have one.
    if (cards.size() < MeldMinimum) return std::nullopt;
    if (auto set = FormSet(cards)) return set;
    return FormRun(cards);
}

int Rules::Points(const Meld& meld) {
    // Ace, Two, Three count 1 + 2 + 3 = 6; Queen, King, Ace count 31, and three Aces as a set 33.
    // For a run without an Ace the flag changes nothing.
    bool aceLow = meld.Kind == MeldKind::Run && !meld.AceHigh;
    return std::accumulate(meld.Cards.begin(), meld.Cards.end(), 0,
                           [&](int sum, CardId card) { return sum + MeldPoints(card.Rank, aceLow); });
}

int Rules::Points(const std::vector<Meld>& melds) {
    return std::accumulate(melds.begin(), melds.end(), 0,
                           [](int sum, const Meld& meld) { return sum + Points(meld); });
}

// Checks the groups alone, not whether a hand holds them. The first group that is no meld refuses
// the whole lay-down, and a refusal carries no melds.
Rules::LayDown Rules::CheckLayDown(const std::vector<std::vector<CardId>>& groups, bool opened) {
    LayDown result;
    for (const auto& group : groups) {
        std::optional<Meld> meld = Form(group);
        if (!meld) return {{}, Refusal::NotAMeld};
        result.Melds.push_back(std::move(*meld));
    }
    if (result.Melds.empty()) return {{}, Refusal::NotAMeld};
    // The opening is measured over the melds together, not one by one, and exactly OpeningPoints
    // is enough.
    if (!opened && Points(result.Melds) < OpeningPoints) return {{}, Refusal::OpeningTooLow};
    return result;
}

// A seat that never opened pays double: a King and a Five cost 15 after opening, 30 without.
int Rules::HandScore(const std::vector<CardId>& hand, bool opened) {
    return Penalty(hand) * (opened ? 1 : 2);
}

std::vector<int> Rules::Awards(const std::vector<std::vector<CardId>>& hands,
                               const std::vector<bool>& opened) {
    std::vector<int> scores;
    // A seat beyond the end of `opened` counts as not opened.
    for (std::size_t seat = 0; seat < hands.size(); ++seat)
        scores.push_back(HandScore(hands[seat], seat < opened.size() && opened[seat]));
    std::vector<int> awards(hands.size(), 0);
    constexpr std::size_t teamTable = 4;
    for (std::size_t seat = 0; seat < hands.size(); ++seat) {
        int score = scores[seat];
        // At four seats, those opposite each other are partners and both bear the sum. Scores 10,
        // 20, 30, 0 become awards -40, -20, -40, -20.
        if (hands.size() == teamTable) score += scores[(seat + 2) % teamTable];
        awards[seat] = -score;
    }
    return awards;
}

// Forms the grown meld anew, so its order and its Ace are settled again: a run from the low Ace to
// the Queen that gains the King comes back with the Ace high.
std::optional<Meld> Rules::LayOff(const Meld& meld, CardId card) {
    std::vector<CardId> cards = meld.Cards;
    cards.push_back(card);
    std::optional<Meld> grown = Form(cards);
    // TableMelds may pass cards that are no meld under the name of a set; if the new card makes
    // them a run, the kinds differ and it is refused.
    if (!grown || grown->Kind != meld.Kind) return std::nullopt;
    return grown;
}

// Takes the best single meld again and again, without weighing combinations. With 7-8-9-10 of
// hearts and two more Sevens, the run goes first at 34 points, and the set of Sevens, which needs
// the same heart, drops out.
std::vector<std::vector<std::size_t>> Rules::BotMelds(const std::vector<CardId>& hand) {
    std::vector<std::vector<std::size_t>> candidates = CandidateMelds(hand);
    std::vector<std::vector<std::size_t>> chosen;
    std::vector<bool> used(hand.size(), false);
    auto key = [&](const std::vector<std::size_t>& positions) {
        std::vector<std::size_t> sorted = positions;
        std::sort(sorted.begin(), sorted.end());
        return std::make_tuple(Points(*Form(CardsAt(hand, positions))), positions.size(), sorted);
    };
    // More points come first, then more cards, then the earlier positions in the hand, so that
    // ties are settled by the hand's order. It stands in for "less than", which is why min_element
    // finds the best.
    auto better = [&](const auto& a, const auto& b) {
        auto [pa, na, sa] = key(a);
        auto [pb, nb, sb] = key(b);
        if (pa != pb) return pa > pb;
        if (na != nb) return na > nb;
        return sa < sb;
    };
    for (;;) {
        // A card can be laid once, so candidates sharing a card with a chosen meld go. Each round
        // uses up cards, which ends the loop.
        std::erase_if(candidates, [&](const std::vector<std::size_t>& positions) {
            return std::any_of(positions.begin(), positions.end(), [&](std::size_t p) { return used[p]; });
        });
        if (candidates.empty()) return chosen;
        auto best = std::min_element(candidates.begin(), candidates.end(), better);
        Meld meld = *Form(CardsAt(hand, *best));
        std::vector<std::size_t> laid;
        std::vector<bool> taken(hand.size(), false);
        // Puts the positions in the order of the formed meld, lowest card of a run first. `taken`
        // keeps one position from being matched twice.
        for (CardId card : meld.Cards)
            for (std::size_t p : *best)
                if (!taken[p] && hand[p] == card) {
                    laid.push_back(p);
                    taken[p] = true;
                    break;
                }
        for (std::size_t p : laid) used[p] = true;
        chosen.push_back(std::move(laid));
    }
}

// Plays the lay-offs through on a copy of the table, because one card can make room for another.
// Onto 5-6-7 with 9 and 8 in hand, only the 8 fits at first; the next round the 9 fits too. The
// choices must therefore be carried out in the order returned.
std::vector<Rules::LayOffChoice> Rules::BotLayOffs(const std::vector<CardId>& hand,
                                                   const std::vector<Meld>& table) {
    std::vector<Meld> melds = table;
    std::vector<bool> left(hand.size(), true);
    std::vector<LayOffChoice> choices;
    for (;;) {
        std::vector<bool> fits(hand.size(), false);
        std::vector<std::size_t> onto(hand.size(), 0);
        for (std::size_t i = 0; i < hand.size(); ++i)
            for (std::size_t m = 0; left[i] && !fits[i] && m < melds.size(); ++m)
                if (LayOff(melds[m], hand[i])) {
                    fits[i] = true;
                    onto[i] = m;
                }
        // Of the cards that fit somewhere, the costliest goes first, onto the first meld in table
        // order that accepts it.
        std::optional<std::size_t> card = MostCostly(hand, fits);
        if (!card) return choices;
        melds[onto[*card]] = *LayOff(melds[onto[*card]], hand[*card]);
        left[*card] = false;
        choices.push_back({*card, onto[*card]});
    }
}

std::size_t Rules::BotDiscard(const std::vector<CardId>& hand, std::optional<CardId> nextSeatTook) {
    if (hand.empty()) throw std::logic_error("an empty hand has nothing to discard");
    // A card is loose when no candidate meld uses it. A mere pair is still loose.
    std::vector<bool> loose(hand.size(), true);
    for (const auto& meld : CandidateMelds(hand))
        for (std::size_t p : meld) loose[p] = false;
    std::vector<bool> safe = loose;
    // Holds back what may help the next seat. If it took the Seven of hearts, the other Sevens
    // stay, and so do the Five, Six, Eight and Nine of hearts.
    if (nextSeatTook)
        for (std::size_t i = 0; i < hand.size(); ++i)
            if (hand[i].Rank == nextSeatTook->Rank ||
                (hand[i].Suit == nextSeatTook->Suit && RankDistance(hand[i].Rank, nextSeatTook->Rank) <= 2))
                safe[i] = false;
    // When each loose card might help the next seat, the costliest loose one goes all the same.
    if (auto card = MostCostly(hand, safe)) return *card;
    if (auto card = MostCostly(hand, loose)) return *card;
    // A hand made of melds alone keeps its points for the opening: the cheapest card goes.
    std::size_t cheapest = 0;
    for (std::size_t i = 1; i < hand.size(); ++i)
        if (PenaltyPoints(hand[i].Rank) < PenaltyPoints(hand[cheapest].Rank)) cheapest = i;
    return cheapest;
}

}  // namespace cardroom::Remi
