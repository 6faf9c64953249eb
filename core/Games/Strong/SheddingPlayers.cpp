#include "Games/Strong/SheddingPlayers.h"

#include <algorithm>

#include "Games/Strong/Search.h"

namespace cardroom::Strong {

namespace {

constexpr int MinSamples = 8;
// A rollout that has not ended after this many moves is taken to circle for ever.
constexpr int Horizon = 400;
constexpr double Unfinished = -0.1;

// What sets the two games apart, for a world played out with plain cards.
struct CrazyEightsRules {
    using Rules = CrazyEights::Rules;
    using Turn = CrazyEights::Turn;
    using Move = CrazyEights::Move;
    using Kind = CrazyEights::MoveKind;
    static constexpr const char* SuitKey = "chosenSuit";
    // Rollouts per decision, over every candidate together: a game of drawing until a card goes runs
    // longer, so it gets fewer within the same budget.
    static constexpr int Rollouts = 2000;
    // A draw while a card could go is a candidate: the stock rebuilt from the board is often known, and a
    // player on turn may draw as long as he likes, so drawing to a card that suits the hand better, or to
    // leave the suit as it is, is a real choice (it raised the share of games won by about five points).
    static constexpr bool DrawsAtWill = true;
};

struct MaumauRules {
    using Rules = Maumau::Rules;
    using Turn = Maumau::Turn;
    using Move = Maumau::Move;
    using Kind = Maumau::MoveKind;
    static constexpr const char* SuitKey = "jackSuit";
    static constexpr int Rollouts = 6000;
    // One draw and then a pass or a card: as a candidate beside every card it made no difference that the
    // figures could tell, and cost a share of the rollouts.
    static constexpr bool DrawsAtWill = false;
};

template <class G>
struct World {
    using Rules = typename G::Rules;
    using Move = typename G::Move;
    using Kind = typename G::Kind;
    static constexpr bool IsMaumau = std::is_same_v<G, MaumauRules>;

    int Seats = 2;
    std::vector<std::vector<CardId>> Hands;
    std::vector<CardId> Stock;
    std::vector<CardId> Board;
    int Current = 0;
    CardSuit ChosenSuit = CardSuit::Club;
    bool Clockwise = true;
    bool HasTakenCard = false;
    int Sevens = 0;
    int Winner = -1;

    typename G::Turn CurrentTurn() const {
        typename G::Turn turn;
        turn.Top = Board.back();
        turn.ChosenSuit = ChosenSuit;
        turn.CanDraw = Shedding::CanDraw(Stock.size(), Board.size());
        if constexpr (IsMaumau) {
            turn.HasTakenCard = HasTakenCard;
            turn.SevensDropped = Sevens;
        }
        return turn;
    }

    int Next(int seat) const {
        const int step = Clockwise ? 1 : Seats - 1;
        return (seat + step) % Seats;
    }

    std::vector<CardId>& Hand() { return Hands[static_cast<std::size_t>(Current)]; }

    void Refill() {
        Shedding::TurnBoard(Board, Stock,
                            IsMaumau ? Shedding::StockOrder::ReverseBoard : Shedding::StockOrder::Board);
    }

    void Apply(const Move& move) {
        if (move.Kind == Kind::Drop || move.Kind == Rules::DropWild) return Drop(move);
        if (move.Kind == Kind::Take) return Draw();
        if constexpr (IsMaumau) {
            if (move.Kind == Kind::Surrend) return Penalty();
        }
        HasTakenCard = false;
        Current = Next(Current);
    }

    void Drop(const Move& move) {
        auto& hand = Hand();
        const CardId card = hand[move.Card];
        hand.erase(hand.begin() + static_cast<std::ptrdiff_t>(move.Card));
        Board.push_back(card);
        HasTakenCard = false;
        if (move.Kind == Rules::DropWild) ChosenSuit = move.Suit;
        if (hand.empty()) {
            Winner = Current;
            return;
        }
        if constexpr (IsMaumau) {
            if (card.Rank == CardRank::Nine) Clockwise = !Clockwise;
            if (card.Rank == CardRank::Eight) Current = Next(Current);
            if (card.Rank == CardRank::Seven) ++Sevens;
        }
        Current = Next(Current);
    }

    void Draw() {
        if (Stock.empty()) Refill();
        if (!Stock.empty()) {
            Hand().push_back(Stock.front());
            Stock.erase(Stock.begin());
        }
        if constexpr (IsMaumau) {
            if (Stock.empty()) Refill();
            HasTakenCard = true;
        }
    }

    void Penalty() {
        const std::size_t penalty = Maumau::Rules::PenaltyCards(Sevens, Stock.size(), Board.size());
        if (2 * static_cast<std::size_t>(std::max(Sevens, 0)) >= Stock.size()) Refill();
        for (std::size_t i = 0; i < penalty && !Stock.empty(); ++i) {
            Hand().push_back(Stock.back());
            Stock.pop_back();
        }
        HasTakenCard = true;
        Sevens = 0;
    }

    Move Classic() const {
        const auto turn = CurrentTurn();
        return Rules::BotMove(Hands[static_cast<std::size_t>(Current)], turn);
    }

    // 1 for a win of `seat`, 0 for a win of another. A game still unfinished at the horizon is almost always
    // one circling for ever (the wild cards naming suits through a stock rebuilt in the same order), which
    // no seat wins: it counts as worse than a loss, so that the player steers out of such a circle where it
    // can, even when its own hand is the smallest in it or when it has no hope left of winning.
    double Outcome(int seat) const {
        if (Winner < 0) return Unfinished;
        return Winner == seat ? 1.0 : 0.0;
    }
};

template <class G>
std::vector<typename G::Move> Candidates(const World<G>& world) {
    using Move = typename G::Move;
    const auto turn = world.CurrentTurn();
    const auto& hand = world.Hands[static_cast<std::size_t>(world.Current)];
    std::vector<Move> candidates;
    for (std::size_t i = 0; i < hand.size(); ++i) {
        if (!G::Rules::IsAcceptable(hand[i], turn)) continue;
        if (hand[i].Rank != G::Rules::Wild) {
            candidates.push_back({G::Kind::Drop, i});
            continue;
        }
        // One wild card stands for all: they differ only in the suit they are of.
        const bool wildSeen = std::any_of(candidates.begin(), candidates.end(),
                                          [](const Move& m) { return m.Kind == G::Rules::DropWild; });
        if (wildSeen) continue;
        for (CardSuit suit : AllSuits) candidates.push_back({G::Rules::DropWild, i, suit});
    }
    // Where the game does not draw at will, the moves that drop nothing are candidates beside a card only
    // when they are not a draw: a pass after the draw, or taking a seven chain's penalty.
    const auto draw = G::Rules::DrawAction(turn);
    if (candidates.empty() || draw.Kind != G::Kind::Take || G::DrawsAtWill) candidates.push_back(draw);
    // The classic move first: where the search cannot tell the moves apart (a game it has no hope of
    // winning) it plays as the classic player would, rather than keep a circle of wild cards going by
    // naming the first suit.
    const auto classic = std::find(candidates.begin(), candidates.end(), world.Classic());
    if (classic != candidates.end()) std::rotate(candidates.begin(), classic, classic + 1);
    return candidates;
}

template <class G>
typename G::Move Choose(const Observation& view) {
    World<G> start;
    start.Seats = view.Seats;
    start.Board = view.Stack("Board");
    start.Current = view.Seat;
    start.ChosenSuit = static_cast<CardSuit>(std::clamp(view.Key(G::SuitKey), 0, 3));
    start.Clockwise = view.Key("clockwise", 1) != 0;
    start.HasTakenCard = view.Key("taken") != 0;
    start.Sevens = view.Key("sevens");
    start.Hands.assign(static_cast<std::size_t>(view.Seats), {});
    start.Hands[static_cast<std::size_t>(view.Seat)] = view.Hand;
    if (start.Board.empty() || view.Hand.empty()) return G::Rules::BotMove(view.Hand, {});
    const auto candidates = Candidates(start);
    const int samples = std::max(MinSamples, G::Rollouts / static_cast<int>(candidates.size()));
    const std::size_t best = BestCandidate(
        view, DeckFrom(CardRank::Two), candidates.size(), samples,
        [&](std::size_t c, const Deal& deal, std::uint64_t /*seed*/) {
            World<G> world = start;
            world.Hands = deal.Hands;
            world.Stock = deal.Stock;
            world.Apply(candidates[c]);
            for (int moves = 0; world.Winner < 0 && moves < Horizon; ++moves) world.Apply(world.Classic());
            return world.Outcome(view.Seat);
        },
        // The classic players play the first card in their hand's order that goes: the hidden hands are dealt
        // in orders their plays allow.
        true);
    return candidates[best];
}

}  // namespace

CrazyEights::Move ChooseCrazyEights(const Observation& view) {
    return Choose<CrazyEightsRules>(view);
}

Maumau::Move ChooseMaumau(const Observation& view) {
    return Choose<MaumauRules>(view);
}

}  // namespace cardroom::Strong
