/*
 * Checks that the searching players pick moves the rules allow, repeat them for the same
 * observation, and find the winning move in a few constructed endings. For the general tests, Deal
 * shuffles a deck from a seed and splits it into an Observation, one seat's view of the table; the
 * per-game view functions adapt it, and a GameCase joins such a view with a chooser and a legality
 * check. The later tests build observations by hand and put nearly all other cards in the piles,
 * so that little or nothing is left for the search to guess.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Games/CrazyEights/Rules.h"
#include "Games/Maumau/Rules.h"
#include "Games/Sevens/Rules.h"
#include "Games/Sevens/State.h"
#include "Games/Strong/Search.h"
#include "Games/Strong/SevensPlayer.h"
#include "Games/Strong/SheddingPlayers.h"
#include "Games/Strong/TablanetPlayer.h"
#include "Games/Tablanet/Moves.h"

namespace cardroom {
namespace {

using Strong::Observation;
using Strong::SearchRandom;

// Moves cards off the front of the deck, keeping their order, so successive calls never hand out
// the same card twice. The count must not exceed the deck's size.
std::vector<CardId> Take(std::vector<CardId>& from, std::size_t count) {
    std::vector<CardId> taken(from.begin(), from.begin() + static_cast<std::ptrdiff_t>(count));
    from.erase(from.begin(), from.begin() + static_cast<std::ptrdiff_t>(count));
    return taken;
}

// A seat's view of a random deal: its hand, the board, the piles, and how many cards the others and the
// stock hold.
Observation Deal(GameName game, int seats, std::uint64_t seed, std::size_t handSize, std::size_t boardSize,
                 std::size_t pileSize, CardRank lowest) {
    // The shuffle depends on the seed alone, so a seed named in a failure message rebuilds the
    // same deal.
    SearchRandom random(seed);
    std::vector<CardId> deck = Strong::DeckFrom(lowest);
    random.Shuffle(deck);
    Observation view;
    view.Game = game;
    view.Seats = seats;
    // The seat varies with the seed too: with four seats, seeds 1 to 4 give seats 1, 2, 3 and 0.
    view.Seat = static_cast<std::int32_t>(seed % static_cast<std::uint64_t>(seats));
    view.SearchSeed = seed * 7919;
    view.Hand = Take(deck, handSize);
    view.OpenStacks["Board"] = Take(deck, boardSize);
    // With no pile cards the pile entries are left out of OpenStacks altogether and not added
    // empty.
    if (pileSize > 0) {
        view.OpenStacks["Pile0"] = Take(deck, pileSize);
        view.OpenStacks["Pile1"] = Take(deck, pileSize);
    }
    view.HandCounts.assign(static_cast<std::size_t>(seats), static_cast<std::int32_t>(handSize));
    const auto others = static_cast<std::size_t>(seats - 1) * handSize;
    // What is left of the deck also contains the other players' hidden hands, so these are
    // subtracted. Four seats with five cards each and three on the board leave 52 - 5 - 3 = 44
    // cards, of which 15 are in other hands and 29 in the stock. The min keeps the unsigned
    // subtraction from wrapping when the others would need more cards than remain.
    view.DeckCount = static_cast<std::int32_t>(deck.size() - std::min(deck.size(), others));
    view.Keys = {{"current", view.Seat}, {"first", view.Seat}, {"last", 0}};
    return view;
}

Observation TablanetView(std::uint64_t seed) {
    // Hand and board sizes follow the seed: seeds 1 to 6 give hands of 2, 3, 4, 5, 6 and 1 cards,
    // and boards of 2 to 6.
    Observation view = Deal(GameName::Tbl, 2, seed, 1 + seed % 6, 2 + seed % 5, 4, CardRank::Two);
    view.Keys["state"] = 3;
    return view;
}

Observation SevensView(std::uint64_t seed, bool leading) {
    Observation view = Deal(GameName::Sdm, 2, seed, 1 + seed % 4, leading ? 2 : 0, 2, CardRank::Seven);
    view.Keys["state"] = static_cast<int>(leading ? Sevens::State::PlayOrSurrend : Sevens::State::Play);
    // Copies the last board card over the first, so the round's latest card has the rank that
    // opened it while the leader decides whether to go on.
    if (leading) view.OpenStacks["Board"].front() = view.OpenStacks["Board"].back();
    return view;
}

// A shedding table whose top card is not wild, the hand holding a card that may go on it.
Observation SheddingView(GameName game, std::uint64_t seed, CardRank wild) {
    // Tries further deals until one fits, with no limit on the attempts. Steps of 1000 keep the
    // retries of neighbouring seeds apart, and as 1000 divides by 4, the seat stays the same.
    for (std::uint64_t s = seed;; s += 1000) {
        Observation view = Deal(game, 4, s, 5, 3, 0, CardRank::Two);
        const CardId top = view.OpenStacks["Board"].back();
        const bool follows = std::any_of(view.Hand.begin(), view.Hand.end(), [&](CardId card) {
            return card.Rank == wild || card.Rank == top.Rank || card.Suit == top.Suit;
        });
        // The top card must not be wild because SheddingLegal fills in just the turn's Top and
        // knows no named suit. A Seven on top is passed over as well.
        if (top.Rank != wild && top.Rank != CardRank::Seven && follows) return view;
    }
}

// One row of the parameterised tests. Both move and legal run the chooser themselves, so a view
// can be handed to either without the other having been called.
struct GameCase {
    const char* name;
    std::function<Observation(std::uint64_t)> view;
    // The move's text, and whether the rules allow it.
    std::function<std::string(const Observation&)> move;
    std::function<bool(const Observation&)> legal;
};

// Gives the hand position followed by the board positions, such as "1 0 1". Being no template,
// this overload wins over the one below for a TablanetMove, which is not printed by kind and suit.
std::string Text(const Strong::TablanetMove& move) {
    std::string text = std::to_string(move.Hand);
    for (std::size_t b : move.Board) text += " " + std::to_string(b);
    return text;
}

template <class TMove>
std::string Text(const TMove& move) {
    return std::to_string(static_cast<int>(move.Kind)) + " " + std::to_string(move.Card) + " " +
           std::to_string(static_cast<int>(move.Suit));
}

template <class TRules, class TTurn, class TMove>
bool SheddingLegal(const Observation& view, const TMove& move) {
    TTurn turn;
    turn.Top = view.Stack("Board").back();
    // Drawing passes at once, before the card position is looked at, even though the dealt hand
    // holds a card that fits.
    if (move.Kind == TRules::DrawAction(turn).Kind) return true;
    if (move.Card >= view.Hand.size()) return false;
    const CardId card = view.Hand[move.Card];
    // The kind must agree with the card in both directions: a wild card has to be dropped with
    // DropWild, and no other card may be. The suit a wild card names is not checked.
    return TRules::IsAcceptable(card, turn) &&
           ((move.Kind == TRules::DropWild) == (card.Rank == TRules::Wild));
}

const std::vector<GameCase> Games{
    {"Tablanet", TablanetView, [](const Observation& v) { return Text(Strong::ChooseTablanet(v)); },
     [](const Observation& v) {
         const auto move = Strong::ChooseTablanet(v);
         if (move.Hand >= v.Hand.size()) return false;
         // A move without board cards lays the hand card down and takes nothing, which is allowed
         // with any card.
         if (move.Board.empty()) return true;
         std::vector<CardId> selected;
         for (std::size_t b : move.Board) {
             // Positions are checked before they are used, so a bad move fails the test and does
             // not read past the board.
             if (b >= v.Stack("Board").size()) return false;
             selected.push_back(v.Stack("Board")[b]);
         }
         return Tablanet::Moves::IsLegalTake(v.Hand[move.Hand], selected);
     }},
    {"Sevens", [](std::uint64_t s) { return SevensView(s, false); },
     [](const Observation& v) { return std::to_string(Strong::ChooseSevens(v).value_or(99)); },
     [](const Observation& v) {
         // Outside the leader's decision a card has to be played, so an empty result counts as
         // illegal here.
         const auto card = Strong::ChooseSevens(v);
         return card && *card < v.Hand.size();
     }},
    {"SevensLeader", [](std::uint64_t s) { return SevensView(s, true); },
     [](const Observation& v) { return std::to_string(Strong::ChooseSevens(v).value_or(99)); },
     [](const Observation& v) {
         const auto card = Strong::ChooseSevens(v);
         const CardRank first = v.Stack("Board").front().Rank;
         // The leader may also stop, which is the empty result. A card, if given, must continue
         // the round by the rank of its first card, not of its latest. In the text form 99 stands
         // for stopping, beyond any position in these hands of at most four.
         return !card || (*card < v.Hand.size() && Sevens::Rules::IsContinuationCard(v.Hand[*card], first));
     }},
    {"CrazyEights", [](std::uint64_t s) { return SheddingView(GameName::Cre, s, CardRank::Eight); },
     [](const Observation& v) { return Text(Strong::ChooseCrazyEights(v)); },
     [](const Observation& v) {
         return SheddingLegal<CrazyEights::Rules, CrazyEights::Turn>(v, Strong::ChooseCrazyEights(v));
     }},
    {"Maumau", [](std::uint64_t s) { return SheddingView(GameName::Mau, s, CardRank::Jack); },
     [](const Observation& v) { return Text(Strong::ChooseMaumau(v)); },
     [](const Observation& v) {
         return SheddingLegal<Maumau::Rules, Maumau::Turn>(v, Strong::ChooseMaumau(v));
     }},
};

// Names the case in a test's description instead of its bytes.
void PrintTo(const GameCase& game, std::ostream* out) {
    *out << game.name;
}

class StrongPlayers : public ::testing::TestWithParam<GameCase> {};

TEST_P(StrongPlayers, TheSameObservationGivesTheSameMove) {
    for (std::uint64_t seed = 1; seed <= 3; ++seed) {
        // The view is built once and searched twice, so a difference can come just from the
        // player, for example from random state kept between calls.
        const Observation view = GetParam().view(seed);
        EXPECT_EQ(GetParam().move(view), GetParam().move(view)) << "seed " << seed;
    }
}

TEST_P(StrongPlayers, EveryMoveIsOneTheRulesAllow) {
    // Six seeds reach each Tablanet hand size from 1 to 6 and each Sevens hand size from 1 to 4.
    for (std::uint64_t seed = 1; seed <= 6; ++seed)
        EXPECT_TRUE(GetParam().legal(GetParam().view(seed))) << "seed " << seed;
}

TEST_P(StrongPlayers, ADifferentSearchSeedCanGiveAnotherMoveButNeverAnIllegalOne) {
    for (std::uint64_t seed = 1; seed <= 3; ++seed) {
        Observation view = GetParam().view(seed);
        // Changes the search's randomness but not the cards. The move may stay the same; the test
        // asks just that it is legal.
        view.SearchSeed ^= 0xabcdef;
        EXPECT_TRUE(GetParam().legal(view)) << "seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(Games, StrongPlayers, ::testing::ValuesIn(Games),
                         [](const ::testing::TestParamInfo<GameCase>& param) {
                             // GoogleTest puts this text into the test's name, so the names in
                             // Games must be unique and made of letters, digits or underscores.
                             return std::string(param.param.name);
                         });

// The search plays a sure thing when there is one.
TEST(StrongTablanet, TakesTheWholeBoardWithTheLastCardOfTheGame) {
    Observation view;
    view.Game = GameName::Tbl;
    view.Seats = 2;
    view.Seat = 0;
    view.Hand = {{CardSuit::Club, CardRank::Four}, {CardSuit::Spade, CardRank::Nine}};
    view.OpenStacks["Board"] = {{CardSuit::Heart, CardRank::Five}, {CardSuit::Diamond, CardRank::Four}};
    view.HandCounts = {2, 2};
    view.Keys = {{"current", 0}, {"last", 1}, {"state", 3}};
    // 52 cards less two in hand and two on the board leave 48. The first two stay out of the piles
    // and the other 46 go into Pile1, so the search can work out the other player's hand exactly.
    std::vector<CardId> rest = Strong::Unseen(view, Strong::DeckFrom(CardRank::Two));
    // Everything else is in the piles, but the other player's two cards.
    view.OpenStacks["Pile1"].assign(rest.begin() + 2, rest.end());
    // The Four could take the Four of Diamonds, but that would leave the Five on the board.
    const auto move = Strong::ChooseTablanet(view);
    // The Nine takes Five and Four: the board empties (a tabla) and the last capture is ours.
    EXPECT_EQ(move.Hand, 1u);
    EXPECT_EQ(move.Board.size(), 2u);
}

// At four seats the team is the seat and the one across: whichever seat holds the game's last card, taking
// the board is its team's tabla and leaves nothing for the opponent who captured last.
TEST(StrongTablanet, AtFourSeatsTheLastCardTakesTheBoardForItsTeamAtEverySeat) {
    for (std::int32_t seat = 0; seat < 4; ++seat) {
        Observation view;
        view.Game = GameName::Tbl;
        view.Seats = 4;
        view.Seat = seat;
        view.Hand = {{CardSuit::Spade, CardRank::Nine}};
        view.OpenStacks["Board"] = {{CardSuit::Heart, CardRank::Five}, {CardSuit::Diamond, CardRank::Four}};
        // Nobody else holds a card, so the move ends the game and the search has no hidden cards
        // to weigh.
        view.HandCounts = {0, 0, 0, 0};
        view.HandCounts[static_cast<std::size_t>(seat)] = 1;
        // The last capture is given to the next seat, an opponent for each of the four seats.
        view.Keys = {{"current", seat}, {"last", (seat + 1) % 4}, {"state", 3}};
        // The rest lies in the piles, one card more on the opponents' side: the card count hangs on the move.
        const std::vector<CardId> rest = Strong::Unseen(view, Strong::DeckFrom(CardRank::Two));
        // Seats 0 and 2 share Pile0, seats 1 and 3 share Pile1.
        const char* own = seat % 2 == 0 ? "Pile0" : "Pile1";
        const char* theirs = seat % 2 == 0 ? "Pile1" : "Pile0";
        // 52 - 1 - 2 = 49 cards remain, 24 for the own side and 25 for the other. Taking the board
        // makes it 27 to 25.
        view.OpenStacks[own].assign(rest.begin(), rest.begin() + 24);
        view.OpenStacks[theirs].assign(rest.begin() + 24, rest.end());
        const auto move = Strong::ChooseTablanet(view);
        EXPECT_EQ(move.Hand, 0u) << "seat " << seat;
        EXPECT_EQ(move.Board.size(), 2u) << "seat " << seat;
    }
}

// At four seats a round the partner holds is the team's: the Ace goes onto it now, where it is safe, and
// not into the last round, which the unseen cards (no Seven, Eight or valuable among them) may take.
TEST(StrongSevens, AtFourSeatsGivesTheAceToARoundThePartnerHolds) {
    for (std::int32_t first = 0; first < 4; ++first) {
        // The partner sits two places after the leader, so the leader and one opponent have
        // already played the two board cards. Those two hold one card each, while this seat and
        // the one after it still hold two. With first 3, seat 1 is to move and seat 2 follows.
        const std::int32_t seat = (first + 2) % 4;
        Observation view;
        view.Game = GameName::Sdm;
        view.Seats = 4;
        view.Seat = seat;
        view.Hand = {{CardSuit::Heart, CardRank::Jack}, {CardSuit::Spade, CardRank::Ace}};
        view.OpenStacks["Board"] = {{CardSuit::Club, CardRank::Eight}, {CardSuit::Diamond, CardRank::Nine}};
        view.HandCounts.assign(4, 1);
        view.HandCounts[static_cast<std::size_t>(seat)] = 2;
        view.HandCounts[static_cast<std::size_t>((first + 3) % 4)] = 2;
        view.Keys = {{"current", seat},
                     {"first", first},
                     {"last", first},
                     {"state", static_cast<int>(Sevens::State::Play)}};
        // These four cards are exactly what the other three seats hold, 1 + 1 + 2. Who has which
        // stays open to the search.
        const std::vector<CardId> unseen = {{CardSuit::Heart, CardRank::Queen},
                                            {CardSuit::Heart, CardRank::King},
                                            {CardSuit::Spade, CardRank::Queen},
                                            {CardSuit::Spade, CardRank::King}};
        // The team is one valuable ahead without the Ace: with it the game is won, and a tie would go to
        // whoever takes the last round.
        const char* own = seat % 2 == 0 ? "Pile0" : "Pile1";
        const char* theirs = seat % 2 == 0 ? "Pile1" : "Pile0";
        int valuables = 0;
        for (CardId card : Strong::Unseen(view, Strong::DeckFrom(CardRank::Seven))) {
            if (std::find(unseen.begin(), unseen.end(), card) != unseen.end()) continue;
            const bool valuable = Sevens::Rules::IsValuableCard(card);
            // The counter moves on just for valuable cards: the first four go to the own pile,
            // while later ones and all plain cards go to the other.
            view.OpenStacks[valuable && valuables++ < 4 ? own : theirs].push_back(card);
        }
        const std::vector<CardId> left = Strong::Unseen(view, Strong::DeckFrom(CardRank::Seven));
        // Confirms the setup before the move is judged: the piles must leave exactly the four
        // intended cards unseen, in whatever order they are listed.
        ASSERT_TRUE(std::is_permutation(left.begin(), left.end(), unseen.begin(), unseen.end()));
        // Position 1 is the Ace; 0 would be the Jack, keeping the Ace for the last round.
        EXPECT_EQ(Strong::ChooseSevens(view), std::optional<std::size_t>(1)) << "first " << first;
    }
}

TEST(StrongSevens, TheLeaderTakesBackARoundWithTwoTensInIt) {
    Observation view;
    view.Game = GameName::Sdm;
    view.Seats = 2;
    view.Seat = 0;
    view.Hand = {{CardSuit::Club, CardRank::Seven}};
    view.OpenStacks["Board"] = {{CardSuit::Heart, CardRank::Ten}, {CardSuit::Spade, CardRank::Ten}};
    view.HandCounts = {1, 1};
    view.Keys = {
        {"current", 0}, {"first", 0}, {"last", 0}, {"state", static_cast<int>(Sevens::State::PlayOrSurrend)}};
    // 32 - 1 - 2 = 29 cards remain. The first is left out as the opponent's one hidden card, and
    // the others fill two piles of 14.
    std::vector<CardId> rest = Strong::Unseen(view, Strong::DeckFrom(CardRank::Seven));
    view.OpenStacks["Pile0"].assign(rest.begin() + 1, rest.begin() + 15);
    view.OpenStacks["Pile1"].assign(rest.begin() + 15, rest.end());
    // Position 0 is the Seven, played although its rank is not that of the Tens. An empty result
    // would mean giving up the round.
    EXPECT_EQ(Strong::ChooseSevens(view), std::optional<std::size_t>(0));
}

}  // namespace
}  // namespace cardroom
