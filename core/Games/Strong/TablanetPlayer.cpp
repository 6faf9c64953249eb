#include "Games/Strong/TablanetPlayer.h"

#include <algorithm>
#include <array>

#include "Games/Strong/Search.h"
#include "Games/Tablanet/Moves.h"
#include "Games/Tablanet/Rules.h"
#include "Games/Team.h"

namespace cardroom::Strong {

namespace {

using Tablanet::Moves;
using Tablanet::Rules;

// Classic moves played out per decision, over every candidate and sample together: the budget that keeps
// a move within its time on one core. At four seats three hidden hands make each sampled world say less
// than at two, and fewer samples than this left the team's choices to chance (the team won about as often
// as the classic one); the cap lets the short rollouts near the end, where the last capture and the card
// count are decided, have samples enough.
constexpr int MoveBudget = 15000;
constexpr int MinSamples = 6;
constexpr int MaxSamples = 150;
constexpr std::size_t HandSize = 6;
constexpr double CarelessShare = 0.3;
// A win or loss counts as this many points of margin.
constexpr double WinWeight = 10;

struct World {
    int Seats = 2;
    std::vector<std::vector<CardId>> Hands;
    std::vector<CardId> Stock;
    std::vector<CardId> Board;
    std::array<int, 2> Cards{};
    std::array<int, 2> Points{};
    std::array<int, 2> Tablas{};
    int Current = 0;
    int Last = 0;
    int TurnTime = 20;
    bool Over = false;

    void Apply(const TablanetMove& move) {
        auto& hand = Hands[static_cast<std::size_t>(Current)];
        const CardId played = hand[move.Hand];
        hand.erase(hand.begin() + static_cast<std::ptrdiff_t>(move.Hand));
        if (move.Board.empty()) {
            Board.push_back(played);
        } else {
            const auto team = TeamIndexOfSeat(Current);
            std::vector<CardId> taken{played};
            std::vector<std::size_t> positions = move.Board;
            std::sort(positions.rbegin(), positions.rend());
            for (std::size_t b : positions) {
                taken.push_back(Board[b]);
                Board.erase(Board.begin() + static_cast<std::ptrdiff_t>(b));
            }
            Cards[team] += static_cast<int>(taken.size());
            Points[team] += Rules::CountScore(taken);
            if (Board.empty()) ++Tablas[team];
            Last = Current;
        }
        Current = (Current + 1) % Seats;
        if (!Hands[static_cast<std::size_t>(Current)].empty()) return;
        // Every hand empties on the same turn; a deal gives each the same number of cards.
        const std::size_t count = std::min(HandSize, Stock.size() / static_cast<std::size_t>(Seats));
        if (count == 0) return Finish();
        for (auto& each : Hands) {
            each.insert(each.end(), Stock.begin(), Stock.begin() + static_cast<std::ptrdiff_t>(count));
            Stock.erase(Stock.begin(), Stock.begin() + static_cast<std::ptrdiff_t>(count));
        }
    }

    void Finish() {
        const auto team = TeamIndexOfSeat(Last);
        Cards[team] += static_cast<int>(Board.size());
        Points[team] += Rules::CountScore(Board);
        Board.clear();
        Over = true;
    }

    // The classic computer player's move, its careless gives included.
    TablanetMove Classic(SearchRandom& random) const {
        const auto& hand = Hands[static_cast<std::size_t>(Current)];
        const int inView = static_cast<int>(hand.size() + Board.size());
        if (Moves::MayPlayCarelessly(inView, TurnTime) && random.NextDouble() < CarelessShare) return {0, {}};
        if (auto take = Moves::GetBotTakeMove(hand, Board)) return {take->HandIndex, take->BoardIndices};
        return {Moves::GetBotGiveMove(hand), {}};
    }

    double Outcome(int seat) const {
        const auto mine = TeamIndexOfSeat(seat);
        std::array<int, 2> score{};
        for (std::size_t team = 0; team < 2; ++team) score[team] = Points[team] + Tablas[team];
        if (Cards[0] != Cards[1]) score[Cards[0] > Cards[1] ? 0 : 1] += 3;
        const int margin = score[mine] - score[1 - mine];
        return margin + (margin > 0 ? WinWeight : margin < 0 ? -WinWeight : 0);
    }
};

// Card points and the capture's effect on the board are what set cards of one rank apart.
bool SameEffect(CardId a, CardId b) {
    return a.Rank == b.Rank && Rules::CountScore({a}) == Rules::CountScore({b});
}

std::vector<TablanetMove> Candidates(const Observation& view) {
    const std::vector<CardId>& board = view.Stack("Board");
    std::vector<TablanetMove> candidates;
    for (std::size_t i = 0; i < view.Hand.size(); ++i) {
        bool repeated = false;
        for (std::size_t j = 0; j < i; ++j) repeated = repeated || SameEffect(view.Hand[i], view.Hand[j]);
        if (repeated) continue;
        if (auto take = Moves::GetBotTakeMove({view.Hand[i]}, board)) {
            std::vector<CardId> selected;
            for (std::size_t b : take->BoardIndices) selected.push_back(board[b]);
            if (Moves::IsLegalTake(view.Hand[i], selected)) candidates.push_back({i, take->BoardIndices});
        }
        candidates.push_back({i, {}});
    }
    return candidates;
}

}  // namespace

TablanetMove ChooseTablanet(const Observation& view) {
    const std::vector<TablanetMove> candidates = Candidates(view);
    if (candidates.empty()) return {};
    int remaining = view.DeckCount;
    for (std::int32_t count : view.HandCounts) remaining += count;
    const int perRollout = std::max(1, remaining);
    const int samples =
        std::clamp(MoveBudget / (perRollout * static_cast<int>(candidates.size())), MinSamples, MaxSamples);
    const std::size_t best =
        BestCandidate(view, DeckFrom(CardRank::Two), candidates.size(), samples,
                      [&](std::size_t c, const Deal& deal, std::uint64_t seed) {
                          World world;
                          world.Seats = view.Seats;
                          world.Hands = deal.Hands;
                          world.Stock = deal.Stock;
                          world.Board = view.Stack("Board");
                          for (std::size_t team = 0; team < 2; ++team) {
                              const auto& pile = view.Stack(team == 0 ? "Pile0" : "Pile1");
                              world.Cards[team] = static_cast<int>(pile.size());
                              world.Points[team] = Rules::CountScore(pile);
                          }
                          world.Tablas = {view.Key("tablesFirst"), view.Key("tablesSecond")};
                          world.Current = view.Seat;
                          world.Last = view.Key("last");
                          world.TurnTime = view.Key("speed") != 0 ? 10 : 20;
                          SearchRandom random(seed);
                          world.Apply(candidates[c]);
                          while (!world.Over) {
                              if (world.Hands[static_cast<std::size_t>(world.Current)].empty())
                                  world.Finish();
                              else
                                  world.Apply(world.Classic(random));
                          }
                          return world.Outcome(view.Seat);
                      });
    return candidates[best];
}

}  // namespace cardroom::Strong
