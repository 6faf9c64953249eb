/*
 * Plays every candidate move of a Sevens decision through to the end of the game in sampled worlds
 * and returns the one with the best mean result. ChooseSevens lists the candidates as hand
 * indices, with none for ending the round, and hands BestCandidate an evaluation. That evaluation
 * builds a fresh World with WorldOf, makes the candidate move first, then repeats ClassicStep
 * until Over and reads Outcome. Within World, PlayCard and EndRound make all the changes to the
 * turn, the board and the hands.
 */
#include "Games/Strong/SevensPlayer.h"

#include <algorithm>
#include <array>

#include "Games/Sevens/Rules.h"
#include "Games/Sevens/State.h"
#include "Games/Strong/Search.h"
#include "Games/Team.h"
#include "Utils/SubtractiveRandom.h"

namespace cardroom::Strong {

namespace {

using Sevens::Rules;

// Rollouts per decision: enough that the choice settles, few enough for the per-move budget.
constexpr int Rollouts = 800;

// One sampled world, played from the decision to the end of the game.
struct World {
    int Seats = 2;
    std::vector<std::vector<CardId>> Hands;
    std::vector<CardId> Stock;
    std::vector<CardId> Board;
    // The seat whose card is Board[0]; seats play in turn from here, so a card's board position
    // gives its player.
    int First = 0;
    int Current = 0;
    bool Leading = false;  // the leader decides whether to go on with the round
    std::array<int, 2> Valuables{};
    int Last = 0;

    int Right(int seat) const { return (seat + 1) % Seats; }

    // With four seats, First 3 and winning index 2, the winner is (3 + 2) % 4 = seat 1. The modulo
    // also covers boards of more than one lap.
    int RoundWinner() const { return (First + static_cast<int>(Rules::RoundWinnerIndex(Board))) % Seats; }

    // `index` is a place in the current seat's hand. When the turn comes back to First the lap is
    // complete: the round ends at once if the leader's team is winning it, otherwise the leader
    // must decide.
    void PlayCard(std::size_t index) {
        auto& hand = Hands[static_cast<std::size_t>(Current)];
        Board.push_back(hand[index]);
        hand.erase(hand.begin() + static_cast<std::ptrdiff_t>(index));
        Current = Right(Current);
        Leading = false;
        if (Current != First) return;
        if (TeamIndexOfSeat(RoundWinner()) == TeamIndexOfSeat(Current))
            EndRound();
        else
            Leading = true;
    }

    void EndRound() {
        // Read before the board is cleared and First moves, since RoundWinner depends on both.
        const int winner = RoundWinner();
        for (CardId card : Board)
            if (Rules::IsValuableCard(card)) ++Valuables[TeamIndexOfSeat(winner)];
        Board.clear();
        Leading = false;
        First = Current = winner;
        Last = winner;
        // Worked out once, before any card is dealt, so that every seat draws the same number. The
        // stock must hold `refill` cards for each seat.
        const std::size_t refill = Rules::RefillSize(Hands[static_cast<std::size_t>(First)].size(),
                                                     Stock.size(), static_cast<std::size_t>(Seats));
        int seat = First;
        do {
            auto& hand = Hands[static_cast<std::size_t>(seat)];
            hand.insert(hand.end(), Stock.begin(), Stock.begin() + static_cast<std::ptrdiff_t>(refill));
            Stock.erase(Stock.begin(), Stock.begin() + static_cast<std::ptrdiff_t>(refill));
            seat = Right(seat);
        } while (seat != First);
    }

    // An empty hand alone is not enough: the leader may have played its last card while others
    // still owe theirs to the round.
    bool Over() const { return Board.empty() && Hands[static_cast<std::size_t>(First)].empty(); }

    bool CanContinue() const {
        const CardRank first = Board.front().Rank;
        for (CardId card : Hands[static_cast<std::size_t>(Current)])
            if (Rules::IsContinuationCard(card, first)) return true;
        return false;
    }

    // The move of the seat on turn by the classic policy.
    void ClassicStep(SubtractiveRandom& random) {
        const auto& hand = Hands[static_cast<std::size_t>(Current)];
        if (Leading) {
            // A leader with no cards left cannot continue, so the round ends here and the game can
            // finish.
            const auto card =
                CanContinue() ? Rules::BotContinueCard(hand, Board.front().Rank, random) : std::nullopt;
            if (card)
                PlayCard(*card);
            else
                EndRound();
            return;
        }
        const bool teamHolds = !Board.empty() && TeamIndexOfSeat(RoundWinner()) == TeamIndexOfSeat(Current);
        PlayCard(Rules::BotPlayCard(hand, Board, teamHolds));
    }

    // 1 for a win of `seat`'s team, 0 for a loss.
    double Outcome(int seat) const {
        const std::size_t mine = TeamIndexOfSeat(seat);
        const int own = Valuables[mine];
        const int theirs = Valuables[1 - mine];
        if (own != theirs) return own > theirs ? 1.0 : 0.0;
        // Equal counts go to the team that took the last round, so no playout is a draw.
        return TeamIndexOfSeat(Last) == mine ? 1.0 : 0.0;
    }
};

// Copies the deal, because the other candidates are played out in the same one. Candidate indices
// refer to the observer's hand, so "current" must be the observing seat.
World WorldOf(const Observation& view, const Deal& deal) {
    World world;
    world.Seats = view.Seats;
    world.Hands = deal.Hands;
    world.Stock = deal.Stock;
    world.Board = view.Stack("Board");
    world.First = view.Key("first");
    world.Current = view.Key("current");
    world.Last = view.Key("last");
    world.Leading = view.Key("state") == static_cast<int>(Sevens::State::PlayOrSurrend);
    for (int team = 0; team < 2; ++team)
        for (CardId card : view.Stack(team == 0 ? "Pile0" : "Pile1"))
            if (Rules::IsValuableCard(card)) ++world.Valuables[static_cast<std::size_t>(team)];
    return world;
}

}  // namespace

std::optional<std::size_t> ChooseSevens(const Observation& view) {
    const bool leading = view.Key("state") == static_cast<int>(Sevens::State::PlayOrSurrend);
    const std::vector<CardId>& board = view.Stack("Board");
    if (view.Hand.empty() || (leading && board.empty())) return std::nullopt;
    // Only a card's rank matters to the play: one candidate per rank, its first card in the hand.
    std::vector<std::optional<std::size_t>> candidates;
    for (std::size_t i = 0; i < view.Hand.size(); ++i) {
        if (leading && !Rules::IsContinuationCard(view.Hand[i], board.front().Rank)) continue;
        // Dereferencing is valid here because the empty candidate is added only after this loop.
        const bool seen = std::any_of(candidates.begin(), candidates.end(),
                                      [&](const auto& c) { return view.Hand[*c].Rank == view.Hand[i].Rank; });
        if (!seen) candidates.push_back(i);
    }
    // Placed last, so a card is preferred when the means are equal.
    if (leading) candidates.push_back(std::nullopt);
    if (candidates.empty()) return std::nullopt;
    // Four candidates get 200 samples each, 800 playouts in all: 100 each in the first round, then
    // 200 for each of the two left.
    const int samples = std::max(1, Rollouts / static_cast<int>(candidates.size()));
    const std::size_t best =
        BestCandidate(view, DeckFrom(CardRank::Seven), candidates.size(), samples,
                      [&](std::size_t c, const Deal& deal, std::uint64_t seed) {
                          World world = WorldOf(view, deal);
                          if (candidates[c])
                              world.PlayCard(*candidates[c]);
                          else
                              world.EndRound();
                          // The mask keeps 31 bits, so the seed is never negative after the cast.
                          SubtractiveRandom random(static_cast<std::int32_t>(seed & 0x7fffffff));
                          while (!world.Over()) world.ClassicStep(random);
                          return world.Outcome(view.Seat);
                      });
    return candidates[best];
}

}  // namespace cardroom::Strong
