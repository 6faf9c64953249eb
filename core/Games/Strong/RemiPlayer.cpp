#include "Games/Strong/RemiPlayer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Games/Remi/Rules.h"
#include "Games/Remi/State.h"
#include "Games/Strong/Search.h"

namespace cardroom::Strong {

namespace {

// A set of cards as bits, card suit * 13 + rank: the rollouts play tens of thousands of turns a decision,
// and a hand of bits finds its melds without a list or a sort.
using Cards = std::uint64_t;
constexpr int Ranks = 13;
constexpr int SuitCount = 4;
constexpr int DeckCards = Ranks * SuitCount;
constexpr int AceRank = static_cast<int>(CardRank::Ace);
constexpr int MaxSeats = 4;
// The table's meld stacks (Remi::Props::MaxMelds: each meld holds at least three of the 52 cards).
constexpr int MaxMelds = 17;
constexpr int NoCard = -1;
// A suit's line of places: 0 is its Ace before the Two, 1 to 12 the Two to the King, 13 the Ace after it.
constexpr int LastPlace = 13;
// What each rank counts, in a meld and in a hand at the end, the Ace high (Rules::PenaltyPoints).
constexpr std::array<int, Ranks> Values{2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 10, 10, 11};
// Rollouts per discard, over every candidate together, and the turns a rollout may last before it is judged
// by the hands: a game with three decks' worth of draws has ended long before.
constexpr int Rollouts = 500;
constexpr int MinSamples = 16;
constexpr int Horizon = 200;

constexpr Cards Bit(int card) {
    return Cards{1} << card;
}
int IndexOf(CardId card) {
    return static_cast<int>(card.Suit) * Ranks + static_cast<int>(card.Rank);
}
CardId CardOf(int card) {
    return {static_cast<CardSuit>(card / Ranks), static_cast<CardRank>(card % Ranks)};
}
int SuitOf(int card) {
    return card / Ranks;
}
int RankOf(int card) {
    return card % Ranks;
}
int Count(Cards cards) {
    return std::popcount(cards);
}
Cards MaskOf(const std::vector<CardId>& cards) {
    Cards mask = 0;
    for (CardId card : cards) mask |= Bit(IndexOf(card));
    return mask;
}
std::vector<CardId> ListOf(Cards cards) {
    std::vector<CardId> list;
    for (; cards != 0; cards &= cards - 1) list.push_back(CardOf(std::countr_zero(cards)));
    return list;
}
int Penalty(Cards cards) {
    int sum = 0;
    for (; cards != 0; cards &= cards - 1)
        sum += Values[static_cast<std::size_t>(RankOf(std::countr_zero(cards)))];
    return sum;
}

Cards RankCards(Cards hand, int rank) {
    constexpr Cards twos = Bit(0) | Bit(Ranks) | Bit(2 * Ranks) | Bit(3 * Ranks);
    return hand & (twos << rank);
}
// The suit's cards on its line; the Ace stands at both ends.
std::uint32_t Line(Cards hand, int suit) {
    const auto cards = static_cast<std::uint32_t>((hand >> (suit * Ranks)) & 0x1FFF);
    return (cards << 1) | ((cards >> AceRank) & 1u);
}
Cards FromLine(std::uint32_t line, int suit) {
    Cards cards = (line >> 1) & 0x1FFF;
    if (line & 1u) cards |= Bit(AceRank);
    return cards << (suit * Ranks);
}
int LinePoints(std::uint32_t line) {
    int points = (line & 1u) ? 1 : 0;
    for (int place = 1; place <= LastPlace; ++place)
        if (line & (1u << place)) points += Values[static_cast<std::size_t>(place - 1)];
    return points;
}

// A meld in a hand or on the table: a set of one rank, or a run of one suit over consecutive places.
struct Meld {
    Cards Held = 0;
    int Points = 0;
    bool Run = false;
    int Suit = 0;
    int Rank = -1;  // a set's; -1 for a stack that is no meld, onto which nothing fits
    std::uint32_t Places = 0;
};

Meld SetOf(Cards cards, int rank) {
    return {cards, Count(cards) * Values[static_cast<std::size_t>(rank)], false, 0, rank, 0};
}
Meld RunOf(std::uint32_t places, int suit) {
    return {FromLine(places, suit), LinePoints(places), true, suit, -1, places};
}

// Calls `each(first, last)` for every stretch of three or more consecutive places of the line.
template <class Each>
void ForEachStretch(std::uint32_t line, Each&& each) {
    for (int first = 0; first <= LastPlace;) {
        if (!(line & (1u << first))) {
            ++first;
            continue;
        }
        int last = first;
        while (last < LastPlace && (line & (1u << (last + 1)))) ++last;
        // The whole line would hold its Ace twice.
        if (last - first >= 2 && !(first == 0 && last == LastPlace)) each(first, last);
        first = last + 1;
    }
}
std::uint32_t Places(int first, int last) {
    return ((1u << (last - first + 1)) - 1) << first;
}

// The classic computer player's melds: the most valuable meld of the hand, then of what is left, and so on
// (Rules::BotMelds, which breaks ties by hand order where this takes the first found).
struct MeldList {
    std::array<Meld, 6> Items{};
    int Size = 0;
    int Points = 0;
};
MeldList ClassicMelds(Cards hand) {
    MeldList list;
    while (list.Size < static_cast<int>(list.Items.size())) {
        Meld best;
        auto consider = [&](const Meld& meld) {
            if (meld.Points > best.Points ||
                (meld.Points == best.Points && Count(meld.Held) > Count(best.Held)))
                best = meld;
        };
        for (int rank = 0; rank < Ranks; ++rank)
            if (const Cards cards = RankCards(hand, rank); Count(cards) >= 3) consider(SetOf(cards, rank));
        for (int suit = 0; suit < SuitCount; ++suit)
            ForEachStretch(Line(hand, suit),
                           [&](int first, int last) { consider(RunOf(Places(first, last), suit)); });
        if (best.Held == 0) break;
        list.Items[static_cast<std::size_t>(list.Size++)] = best;
        list.Points += best.Points;
        hand &= ~best.Held;
    }
    return list;
}

// The hand's cards that belong to some meld it could make.
Cards InAnyMeld(Cards hand) {
    Cards in = 0;
    for (int rank = 0; rank < Ranks; ++rank)
        if (const Cards cards = RankCards(hand, rank); Count(cards) >= 3) in |= cards;
    for (int suit = 0; suit < SuitCount; ++suit) {
        const std::uint32_t line = Line(hand, suit);
        const std::uint32_t starts = line & (line >> 1) & (line >> 2);
        in |= FromLine((starts | (starts << 1) | (starts << 2)) & line, suit);
    }
    return in;
}

// Ranks apart, the Ace next to the Two as well as to the King.
int RankDistance(int a, int b) {
    auto low = [](int rank) { return rank == AceRank ? -1 : rank; };
    return std::min(std::abs(a - b), std::abs(low(a) - low(b)));
}

// The first card of the most costly among `cards`, or NoCard.
int MostCostly(Cards cards) {
    int best = NoCard;
    for (; cards != 0; cards &= cards - 1) {
        const int card = std::countr_zero(cards);
        if (best == NoCard ||
            Values[static_cast<std::size_t>(RankOf(card))] > Values[static_cast<std::size_t>(RankOf(best))])
            best = card;
    }
    return best;
}

// The classic discard (Rules::BotDiscard): the most costly card in no meld that does not fit the card the
// next seat last took from the board, else the most costly in no meld, else the cheapest.
int ClassicDiscard(Cards hand, int nextSeatTook) {
    const Cards loose = hand & ~InAnyMeld(hand);
    Cards safe = loose;
    if (nextSeatTook != NoCard)
        for (Cards rest = loose; rest != 0; rest &= rest - 1) {
            const int card = std::countr_zero(rest);
            if (RankOf(card) == RankOf(nextSeatTook) ||
                (SuitOf(card) == SuitOf(nextSeatTook) &&
                 RankDistance(RankOf(card), RankOf(nextSeatTook)) <= 2))
                safe &= ~Bit(card);
        }
    if (safe != 0) return MostCostly(safe);
    if (loose != 0) return MostCostly(loose);
    int cheapest = NoCard;
    for (Cards rest = hand; rest != 0; rest &= rest - 1) {
        const int card = std::countr_zero(rest);
        if (cheapest == NoCard || Values[static_cast<std::size_t>(RankOf(card))] <
                                      Values[static_cast<std::size_t>(RankOf(cheapest))])
            cheapest = card;
    }
    return cheapest;
}

// The meld with the card laid off onto it, as Rules::LayOff grows it; false when the card does not fit.
bool Grow(const Meld& meld, int card, Meld& grown) {
    if (meld.Held & Bit(card)) return false;
    if (!meld.Run) {
        if (RankOf(card) != meld.Rank) return false;
        grown = SetOf(meld.Held | Bit(card), meld.Rank);
        return true;
    }
    if (SuitOf(card) != meld.Suit) return false;
    const int first = std::countr_zero(meld.Places);
    const int last = std::bit_width(meld.Places) - 1;
    const int place = RankOf(card) + 1;
    int at = -1;
    if (place == last + 1)
        at = place;
    else if (place == first - 1)
        at = place;
    else if (RankOf(card) == AceRank && first == 1)
        at = 0;
    if (at < 0) return false;
    grown = RunOf(meld.Places | (1u << at), meld.Suit);
    return true;
}

// A Remi table played out with plain bits: what every seat holds, the deck in list order (the classic
// player takes its first card), the board (its last card on top) and the melds in the order laid.
struct World {
    int Seats = 2;
    std::array<Cards, MaxSeats> Hands{};
    std::array<bool, MaxSeats> Opened{};
    std::array<int, MaxSeats> TookBoard{NoCard, NoCard, NoCard, NoCard};
    // A seat seen taking the board's card is played as one that takes it whenever it can use it.
    std::array<bool, MaxSeats> TakesBoard{};
    std::array<std::uint8_t, DeckCards> Deck{};
    int DeckHead = 0;
    int DeckEnd = 0;
    std::array<std::uint8_t, DeckCards> Board{};
    int BoardSize = 0;
    std::array<Meld, MaxMelds> Melds{};
    int MeldCount = 0;
    int Returns = 0;
    int Refills = 0;
    int Current = 0;
    int Winner = -1;  // the seat that went out

    int Next(int seat) const { return (seat + 1) % Seats; }
    bool DeckHasCards() const { return DeckHead < DeckEnd; }
    bool BoardOffered() const { return BoardSize > 0 && !(Returns > 0 && DeckHasCards()); }
    int BoardTop() const { return BoardSize > 0 ? Board[static_cast<std::size_t>(BoardSize - 1)] : NoCard; }
    // The card the seat took from the board while it is still in its hand, or NoCard.
    int TakenFromBoard(int seat) const {
        const int took = TookBoard[static_cast<std::size_t>(seat)];
        return took != NoCard && (Hands[static_cast<std::size_t>(seat)] & Bit(took)) ? took : NoCard;
    }

    // Whether the seat on turn can take a card (the game ends when it cannot, as Take decides).
    bool CanGoOn() const {
        if ((!DeckHasCards() && !BoardOffered()) || Refills > Remi::Rules::MaxRefills) return false;
        return DeckHasCards() || Returns < Seats;
    }

    void Take(bool fromBoard) {
        const auto seat = static_cast<std::size_t>(Current);
        int card;
        if (fromBoard) {
            card = Board[static_cast<std::size_t>(--BoardSize)];
            TookBoard[seat] = card;
        } else {
            card = Deck[static_cast<std::size_t>(DeckHead++)];
        }
        Hands[seat] |= Bit(card);
        if (DeckHasCards() || BoardSize <= 1) return;
        // The board under its top card becomes the deck, in board order.
        ++Refills;
        std::copy(Board.begin(), Board.begin() + BoardSize - 1, Deck.begin());
        DeckHead = 0;
        DeckEnd = BoardSize - 1;
        Board[0] = Board[static_cast<std::size_t>(BoardSize - 1)];
        BoardSize = 1;
    }

    void LayDown(const Meld& meld) {
        const auto seat = static_cast<std::size_t>(Current);
        if (MeldCount < MaxMelds) Melds[static_cast<std::size_t>(MeldCount++)] = meld;
        Hands[seat] &= ~meld.Held;
        Opened[seat] = true;
        if (Hands[seat] == 0) Winner = Current;
    }

    void LayOff(int meld, const Meld& grown, int card) {
        const auto seat = static_cast<std::size_t>(Current);
        Melds[static_cast<std::size_t>(meld)] = grown;
        Hands[seat] &= ~Bit(card);
        if (Hands[seat] == 0) Winner = Current;
    }

    void Discard(int card) {
        const auto seat = static_cast<std::size_t>(Current);
        Returns = card == TakenFromBoard(Current) ? Returns + 1 : 0;
        Hands[seat] &= ~Bit(card);
        Board[static_cast<std::size_t>(BoardSize++)] = static_cast<std::uint8_t>(card);
        if (Hands[seat] == 0)
            Winner = Current;
        else
            Current = Next(Current);
    }

    // The first table meld the card fits, and the meld grown by it; -1 when it fits none.
    int FitsTable(int card, Meld& grown) const {
        for (int m = 0; m < MeldCount; ++m)
            if (Grow(Melds[static_cast<std::size_t>(m)], card, grown)) return m;
        return -1;
    }

    // The classic melding phase of the seat on turn: its melds when they may be laid, then its lay-offs,
    // the most costly card first, then its discard.
    void PlayClassic() {
        const auto seat = static_cast<std::size_t>(Current);
        const MeldList melds = ClassicMelds(Hands[seat]);
        if (melds.Size > 0 && (Opened[seat] || melds.Points >= Remi::Rules::OpeningPoints))
            for (int m = 0; m < melds.Size && Winner < 0; ++m)
                LayDown(melds.Items[static_cast<std::size_t>(m)]);
        if (Winner >= 0) return;
        while (Opened[seat]) {
            Cards fitting = 0;
            for (Cards rest = Hands[seat]; rest != 0; rest &= rest - 1) {
                Meld grown;
                if (FitsTable(std::countr_zero(rest), grown) >= 0) fitting |= Bit(std::countr_zero(rest));
            }
            if (fitting == 0) break;
            const int card = MostCostly(fitting);
            Meld grown;
            LayOff(FitsTable(card, grown), grown, card);
            if (Winner >= 0) return;
        }
        const int fromBoard = TakenFromBoard(Current);
        Discard(fromBoard != NoCard
                    ? fromBoard
                    : ClassicDiscard(Hands[seat], TookBoard[static_cast<std::size_t>(Next(Current))]));
    }

    // Whether the classic melding phase would use the card this turn, were it in the hand.
    bool ClassicUses(int card) const {
        const auto seat = static_cast<std::size_t>(Current);
        const MeldList melds = ClassicMelds(Hands[seat] | Bit(card));
        for (int m = 0; m < melds.Size; ++m)
            if ((melds.Items[static_cast<std::size_t>(m)].Held & Bit(card)) &&
                (Opened[seat] || melds.Points >= Remi::Rules::OpeningPoints))
                return true;
        Meld grown;
        return Opened[seat] && FitsTable(card, grown) >= 0;
    }

    // One turn of the seat on turn with the classic policy: the first card of the deck (the board's when the
    // deck is empty, or, for a seat that takes the board's card, when it can use it), then its melding.
    void PlayTurn() {
        const bool board = !DeckHasCards() || (TakesBoard[static_cast<std::size_t>(Current)] &&
                                               BoardOffered() && ClassicUses(BoardTop()));
        Take(board);
        PlayClassic();
    }

    // What the game's end gives `seat`: 1 when its side won, 0 when the other did, a half when none did.
    double Outcome(int seat) const {
        auto side = [this](int s) { return Seats == MaxSeats ? s % 2 : s; };
        if (Winner >= 0) return side(Winner) == side(seat) ? 1.0 : 0.0;
        std::array<int, MaxSeats> awards{};
        for (int s = 0; s < Seats; ++s) {
            const auto at = static_cast<std::size_t>(s);
            awards[static_cast<std::size_t>(side(s))] -= Penalty(Hands[at]) * (Opened[at] ? 1 : 2);
        }
        const int sides = Seats == MaxSeats ? 2 : Seats;
        const int mine = awards[static_cast<std::size_t>(side(seat))];
        int better = 0, equal = 0;
        for (int s = 0; s < sides; ++s) {
            if (s == side(seat)) continue;
            better += awards[static_cast<std::size_t>(s)] > mine ? 1 : 0;
            equal += awards[static_cast<std::size_t>(s)] == mine ? 1 : 0;
        }
        if (better > 0) return 0.0;
        return equal > 0 ? 0.5 : 1.0;
    }

    // Plays on to the end of the game (or the horizon) with the classic policy at every seat.
    double PlayOut(int seat) {
        for (int turn = 0; turn < Horizon && Winner < 0 && CanGoOn(); ++turn) PlayTurn();
        return Outcome(seat);
    }
};

// ---- The observation

std::string Keyed(const char* key, int seat) {
    return key + std::to_string(seat);
}

// The room's melds in the order laid ("Meld0", "Meld1" ... by number), those that hold cards.
std::vector<std::vector<CardId>> TableMelds(const Observation& view) {
    std::vector<std::pair<int, const std::vector<CardId>*>> numbered;
    for (const auto& [name, cards] : view.OpenStacks) {
        if (!name.starts_with("Meld") || cards.empty()) continue;
        const std::string digits = name.substr(4);
        if (digits.empty() ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        numbered.emplace_back(std::stoi(digits), &cards);
    }
    std::sort(numbered.begin(), numbered.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::vector<CardId>> melds;
    for (const auto& [number, cards] : numbered) melds.push_back(*cards);
    return melds;
}

Meld MeldOf(const std::vector<CardId>& cards) {
    const auto formed = Remi::Rules::Form(cards);
    if (!formed) return {MaskOf(cards), 0, false, 0, -1, 0};
    if (formed->Kind == Remi::MeldKind::Set)
        return SetOf(MaskOf(cards), static_cast<int>(cards.front().Rank));
    std::uint32_t places = 0;
    for (CardId card : formed->Cards)
        places |=
            1u << (card.Rank == CardRank::Ace && !formed->AceHigh ? 0 : static_cast<int>(card.Rank) + 1);
    return RunOf(places, static_cast<int>(cards.front().Suit));
}

// The table as the seat on turn sees it: the other hands empty and the deck's cards unknown until a deal
// fills them.
World Seen(const Observation& view) {
    World world;
    world.Seats = std::clamp(view.Seats, 1, MaxSeats);
    world.Current = std::clamp(view.Seat, 0, world.Seats - 1);
    world.Hands[static_cast<std::size_t>(world.Current)] = MaskOf(view.Hand);
    for (int seat = 0; seat < world.Seats; ++seat) {
        const auto at = static_cast<std::size_t>(seat);
        world.Opened[at] = view.Key(Keyed("opened", seat)) != 0;
        const auto took = view.OpenCards.find(Keyed("tookBoard", seat));
        if (took != view.OpenCards.end()) world.TookBoard[at] = IndexOf(took->second);
        world.TakesBoard[at] = seat == world.Current || world.TookBoard[at] != NoCard;
    }
    for (CardId card : view.Stack("Board"))
        world.Board[static_cast<std::size_t>(world.BoardSize++)] = static_cast<std::uint8_t>(IndexOf(card));
    for (const auto& cards : TableMelds(view))
        if (world.MeldCount < MaxMelds)
            world.Melds[static_cast<std::size_t>(world.MeldCount++)] = MeldOf(cards);
    // The deck's cards are unknown until a deal fills them; only how many there are counts before.
    world.DeckEnd = std::clamp(view.DeckCount, 0, DeckCards);
    world.Returns = view.Key("returns");
    world.Refills = view.Key("refills");
    return world;
}

void Fill(World& world, const Deal& deal) {
    for (int seat = 0; seat < world.Seats; ++seat)
        if (seat != world.Current && static_cast<std::size_t>(seat) < deal.Hands.size())
            world.Hands[static_cast<std::size_t>(seat)] = MaskOf(deal.Hands[static_cast<std::size_t>(seat)]);
    world.DeckHead = 0;
    world.DeckEnd = 0;
    for (CardId card : deal.Stock)
        world.Deck[static_cast<std::size_t>(world.DeckEnd++)] = static_cast<std::uint8_t>(IndexOf(card));
}

// ---- The strong player's own choices

// Every meld the hand could lay: each set of three or four of a rank, and every stretch of three or more
// places of a suit.
std::vector<Meld> EveryMeld(Cards hand) {
    std::vector<Meld> melds;
    for (int rank = 0; rank < Ranks; ++rank) {
        const Cards cards = RankCards(hand, rank);
        if (Count(cards) < 3) continue;
        melds.push_back(SetOf(cards, rank));
        if (Count(cards) == 4)
            for (Cards rest = cards; rest != 0; rest &= rest - 1)
                melds.push_back(SetOf(cards & ~(rest & -rest), rank));
    }
    for (int suit = 0; suit < SuitCount; ++suit)
        ForEachStretch(Line(hand, suit), [&](int first, int last) {
            for (int from = first; from + 2 <= last; ++from)
                for (int to = from + 2; to <= last; ++to) melds.push_back(RunOf(Places(from, to), suit));
        });
    return melds;
}

// The lay-down that melds the most cards of the hand (the most points among those), worth the opening when
// the seat has not opened, holding `must` when that is a card; none when there is no such lay-down.
std::vector<Meld> BestLayDown(Cards hand, bool opened, int must) {
    const std::vector<Meld> melds = EveryMeld(hand);
    std::vector<Meld> best, chosen;
    int bestCards = 0, bestPoints = 0;
    auto search = [&](auto& self, std::size_t next, Cards used, int cards, int points) -> void {
        if (next == melds.size()) {
            if (cards == 0 || (!opened && points < Remi::Rules::OpeningPoints)) return;
            if (must != NoCard && !(used & Bit(must))) return;
            if (cards > bestCards || (cards == bestCards && points > bestPoints)) {
                best = chosen;
                bestCards = cards;
                bestPoints = points;
            }
            return;
        }
        const Meld& meld = melds[next];
        if (!(meld.Held & used)) {
            chosen.push_back(meld);
            self(self, next + 1, used | meld.Held, cards + Count(meld.Held), points + meld.Points);
            chosen.pop_back();
        }
        self(self, next + 1, used, cards, points);
    };
    search(search, 0, 0, 0, 0);
    return best;
}

// Whether the seat on turn, with the board's top card, could meld it this turn.
bool CanUse(const World& world, int card) {
    const auto seat = static_cast<std::size_t>(world.Current);
    Meld grown;
    if (world.Opened[seat] && world.FitsTable(card, grown) >= 0) return true;
    return !BestLayDown(world.Hands[seat] | Bit(card), world.Opened[seat], card).empty();
}

RemiMove ChooseTake(const World& world) {
    RemiMove move;
    if (!world.BoardOffered()) return move;
    if (!world.DeckHasCards() || CanUse(world, world.BoardTop())) move.What = RemiMove::Kind::TakeBoard;
    return move;
}

RemiMove Discard(int card) {
    RemiMove move;
    move.What = RemiMove::Kind::Discard;
    move.Card = CardOf(card);
    return move;
}

RemiMove SearchDiscard(const Observation& view, const World& world) {
    const auto seat = static_cast<std::size_t>(world.Current);
    const Cards hand = world.Hands[seat];
    // The classic choice first: it is the one kept when no deal can be sampled.
    std::vector<int> candidates{
        ClassicDiscard(hand, world.TookBoard[static_cast<std::size_t>(world.Next(world.Current))])};
    for (Cards rest = hand; rest != 0; rest &= rest - 1)
        if (std::countr_zero(rest) != candidates.front()) candidates.push_back(std::countr_zero(rest));
    const int samples = std::max(MinSamples, Rollouts / static_cast<int>(candidates.size()));
    const std::size_t best = BestCandidate(view, DeckFrom(CardRank::Two), candidates.size(), samples,
                                           [&](std::size_t c, const Deal& deal, std::uint64_t) {
                                               World played = world;
                                               Fill(played, deal);
                                               played.Discard(candidates[c]);
                                               return played.PlayOut(world.Current);
                                           });
    return Discard(candidates[best]);
}

RemiMove ChoosePlay(const Observation& view, const World& world) {
    const auto seat = static_cast<std::size_t>(world.Current);
    const Cards hand = world.Hands[seat];
    RemiMove move;
    if (hand == 0) return move;
    if (const auto melds = BestLayDown(hand, world.Opened[seat], NoCard); !melds.empty()) {
        move.What = RemiMove::Kind::LayDown;
        for (const Meld& meld : melds) {
            const auto formed = Remi::Rules::Form(ListOf(meld.Held));
            move.Melds.push_back(formed ? formed->Cards : ListOf(meld.Held));
        }
        return move;
    }
    const int fromBoard = world.TakenFromBoard(world.Current);
    if (world.Opened[seat]) {
        // The card from the board first, which must be used, then the most costly.
        Cards fitting = 0;
        for (Cards rest = hand; rest != 0; rest &= rest - 1) {
            Meld grown;
            if (world.FitsTable(std::countr_zero(rest), grown) >= 0) fitting |= Bit(std::countr_zero(rest));
        }
        if (fitting != 0) {
            const int card =
                fromBoard != NoCard && (fitting & Bit(fromBoard)) ? fromBoard : MostCostly(fitting);
            Meld grown;
            move.What = RemiMove::Kind::LayOff;
            move.Card = CardOf(card);
            move.Meld = static_cast<std::size_t>(world.FitsTable(card, grown));
            return move;
        }
    }
    if (fromBoard != NoCard) return Discard(fromBoard);
    if (Count(hand) == 1) return Discard(std::countr_zero(hand));
    return SearchDiscard(view, world);
}

}  // namespace

RemiMove ChooseRemi(const Observation& view) {
    const World world = Seen(view);
    if (view.Key("state") == static_cast<int>(Remi::State::Take)) return ChooseTake(world);
    return ChoosePlay(view, world);
}

}  // namespace cardroom::Strong
