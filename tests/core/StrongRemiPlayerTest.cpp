/*
 * Checks the move Strong::ChooseRemi picks from what one seat can see. A Table describes a
 * position in short form, View turns it into the Observation the player reads, and Legal judges
 * the answer against Remi::Rules. Random tables ask for a legal and repeatable move; the sure
 * cases and the opening test also demand a certain move or number of cards. View works out the
 * hidden counts from the cards shown, so a table has to be filled in before it is passed on.
 */
#include "Games/Strong/RemiPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "Games/Remi/Rules.h"
#include "Games/Remi/State.h"
#include "Games/Strong/Search.h"

namespace cardroom {
namespace {

using Kind = Strong::RemiMove::Kind;
using Strong::Observation;
using Strong::RemiMove;

constexpr CardId C(CardSuit suit, CardRank rank) {
    return {suit, rank};
}
constexpr CardSuit Clubs = CardSuit::Club, Diamonds = CardSuit::Diamond, Hearts = CardSuit::Heart,
                   Spades = CardSuit::Spade;

// A two-seat table from seat 0's side: its hand, the board, the melds laid, and the other seat holding
// `others` of the cards it cannot see, the deck the rest.
struct Table {
    // The cases below use designated initialisers, which C++20 accepts only in the order of
    // declaration, so reordering these fields breaks them. What a case leaves out is an unopened
    // seat in the melding phase with no card taken.
    std::vector<CardId> hand{};
    std::vector<CardId> board{};
    std::vector<std::vector<CardId>> melds{};
    bool opened = false;
    Remi::State state = Remi::State::Play;
    // Also listed in `hand` as long as it is unused; until then Legal accepts no other discard.
    std::optional<CardId> tookBoard{};
    std::int32_t others = 10;
    std::int32_t returns = 0;
};

Observation View(const Table& table, std::uint64_t seed = 1) {
    Observation view;
    view.Game = GameName::Rem;
    view.Seats = 2;
    view.Seat = 0;
    view.SearchSeed = seed;
    view.Hand = table.hand;
    view.OpenStacks["Board"] = table.board;
    for (std::size_t m = 0; m < table.melds.size(); ++m)
        view.OpenStacks["Meld" + std::to_string(m)] = table.melds[m];
    // Has to follow the hand, board and melds, since the count is taken from the view as it
    // stands. Ten cards in hand and one on the board leave 52 - 11 = 41 unseen.
    const auto unseen =
        static_cast<std::int32_t>(Strong::Unseen(view, Strong::DeckFrom(CardRank::Two)).size());
    // The other seat gets its share first and the deck the remainder, here 41 - 10 = 31. The min
    // keeps the deck from going below zero when few cards are unseen.
    view.HandCounts = {static_cast<std::int32_t>(table.hand.size()), std::min(table.others, unseen)};
    view.DeckCount = unseen - view.HandCounts[1];
    view.Keys = {{"state", static_cast<int>(table.state)},
                 {"current", 0},
                 {"opened0", table.opened ? 1 : 0},
                 {"returns", table.returns}};
    if (table.tookBoard) view.OpenCards["tookBoard0"] = *table.tookBoard;
    return view;
}

bool Holds(const std::vector<CardId>& cards, CardId card) {
    return std::find(cards.begin(), cards.end(), card) != cards.end();
}

// The table melds in the order laid, as the rules see them.
std::vector<Remi::Meld> Melds(const Observation& view) {
    std::vector<Remi::Meld> melds;
    // Ends at the first empty stack, so melds must be numbered from 0 without a gap, as View does.
    for (std::size_t m = 0;; ++m) {
        const auto& cards = view.Stack("Meld" + std::to_string(m));
        if (cards.empty()) return melds;
        // A stack the rules cannot form still takes its place in the list, so that an index here
        // stays equal to the number in the stack's name.
        melds.push_back(Remi::Rules::Form(cards).value_or(Remi::Meld{Remi::MeldKind::Set, cards, false}));
    }
}

// Whether the rules let seat 0 make the move on this table.
bool Legal(const Observation& view, const RemiMove& move) {
    const bool opened = view.Key("opened0") != 0;
    const auto& board = view.Stack("Board");
    const auto took = view.OpenCards.find("tookBoard0");
    // A taken card binds the seat only while it is still in the hand. The Discard case reads
    // took->second only behind this flag, so a missing entry is not dereferenced.
    const bool mustReturn = took != view.OpenCards.end() && Holds(view.Hand, took->second);
    switch (move.What) {
        case Kind::TakeDeck:
            return view.Key("state") == static_cast<int>(Remi::State::Take) && view.DeckCount > 0;
        case Kind::TakeBoard:
            return view.Key("state") == static_cast<int>(Remi::State::Take) && !board.empty() &&
                   !(view.Key("returns") > 0 && view.DeckCount > 0);
        case Kind::LayDown: {
            // Collects the cards of all melds in the move: a card held once would otherwise pass
            // twice, say an Ace used in both a set and a run.
            std::vector<CardId> used;
            for (const auto& meld : move.Melds)
                for (CardId card : meld) {
                    if (!Holds(view.Hand, card) || Holds(used, card)) return false;
                    used.push_back(card);
                }
            return !Remi::Rules::CheckLayDown(move.Melds, opened).Refused;
        }
        case Kind::LayOff: {
            const auto melds = Melds(view);
            // The index is checked before it is used to read the list.
            return opened && Holds(view.Hand, move.Card) && move.Meld < melds.size() &&
                   Remi::Rules::LayOff(melds[move.Meld], move.Card).has_value();
        }
        case Kind::Discard:
            return Holds(view.Hand, move.Card) && (!mustReturn || move.Card == took->second);
    }
    return false;
}

// A table in the middle of a game, dealt at random: a set and a run laid, the seat opened or not, the
// board's card taken into the hand or not, on a Take or in the melding phase.
Table RandomTable(std::uint64_t seed) {
    Strong::SearchRandom random(seed);
    std::vector<CardId> deck = Strong::DeckFrom(CardRank::Two);
    random.Shuffle(deck);
    Table table;
    const CardId setCard = deck.back();
    std::vector<CardId> set;
    for (CardSuit suit : AllSuits)
        if (set.size() < 3) set.push_back(C(suit, setCard.Rank));
    const auto runSuit = static_cast<CardSuit>((static_cast<int>(setCard.Suit) + 1) % 4);
    const int from = static_cast<int>(random.Below(8));
    std::vector<CardId> run;
    // The bound is drawn anew on each pass: three ranks are certain to be tried, a fourth needs a
    // draw of 1 or 2, a fifth then a 2. The highest start is 7, so the top rank is 7 + 4 = 11,
    // inside 0 to 12. The set's rank is skipped so that no card lies in both melds.
    for (int rank = from; rank < from + 3 + static_cast<int>(random.Below(3)); ++rank)
        if (static_cast<CardRank>(rank) != setCard.Rank)
            run.push_back(C(runSuit, static_cast<CardRank>(rank)));
    // Skipping can leave a gap: from 2 to 5 without the 4 gives 2, 3, 5, which is no run and is
    // dropped, while without the 2 the run 3, 4, 5 remains. With no run, the set becomes Meld0.
    if (run.size() >= 3 && Remi::Rules::Form(run)) table.melds.push_back(run);
    table.melds.push_back(set);
    std::erase_if(deck, [&](CardId card) {
        return std::any_of(table.melds.begin(), table.melds.end(),
                           [&](const auto& m) { return Holds(m, card); });
    });
    table.state = random.Below(3) == 0 ? Remi::State::Take : Remi::State::Play;
    // In the melding phase the hand is 11 less 0 to 7, so four to eleven cards.
    const std::size_t handSize = table.state == Remi::State::Take ? 10 : 11 - random.Below(8);
    table.hand.assign(deck.begin(), deck.begin() + static_cast<std::ptrdiff_t>(handSize));
    // Starts past the longest hand of eleven, so hand and board share no card. Melds took at most
    // eight cards, which leaves 44 or more, and the last index used here is 24.
    table.board.assign(deck.begin() + 20,
                       deck.begin() + 20 + 1 + static_cast<std::ptrdiff_t>(random.Below(5)));
    table.opened = random.Below(2) == 0;
    if (table.state == Remi::State::Play && random.Below(3) == 0) table.tookBoard = table.hand.back();
    table.returns = static_cast<std::int32_t>(random.Below(2));
    return table;
}

TEST(StrongRemi, EveryMoveIsOneTheRulesAllowAndTheSameViewGivesTheSameMove) {
    for (std::uint64_t seed = 1; seed <= 24; ++seed) {
        const Observation view = View(RandomTable(seed), seed);
        const RemiMove move = Strong::ChooseRemi(view);
        EXPECT_TRUE(Legal(view, move)) << "seed " << seed << " move " << static_cast<int>(move.What);
        // Asks again with the same view: random state carried over from the first call, instead of
        // a fresh start from SearchSeed, could show up here.
        EXPECT_EQ(move, Strong::ChooseRemi(view)) << "seed " << seed;
    }
}

TEST(StrongRemi, ADifferentSearchSeedCanGiveAnotherMoveButNeverAnIllegalOne) {
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        Observation view = View(RandomTable(seed), seed);
        // Only legality is checked, since another seed may still lead to the same move.
        view.SearchSeed ^= 0xabcdef;
        EXPECT_TRUE(Legal(view, Strong::ChooseRemi(view))) << "seed " << seed;
    }
}

// Tables on which one move is plainly right.
struct SureCase {
    const char* name;
    Table table;
    RemiMove expected;
};

RemiMove Move(Kind what, CardId card = {}, std::size_t meld = 0) {
    RemiMove move;
    move.What = what;
    move.Card = card;
    move.Meld = meld;
    return move;
}

// Ten different ranks and no three neighbours in one suit, so nothing can be melded, and the Five
// of Clubs the cases put on the board does not change that.
const std::vector<CardId> LooseHand{C(Clubs, CardRank::Two),  C(Diamonds, CardRank::Four),
                                    C(Hearts, CardRank::Six), C(Spades, CardRank::Eight),
                                    C(Clubs, CardRank::Ten),  C(Diamonds, CardRank::Queen),
                                    C(Hearts, CardRank::Ace), C(Spades, CardRank::Three),
                                    C(Clubs, CardRank::Jack), C(Hearts, CardRank::King)};

// The three Queens are a set already; the King of Spades turns the two Kings into a second one,
// six cards in all.
const std::vector<CardId> KingsAndQueens{C(Hearts, CardRank::Ten),     C(Spades, CardRank::Ten),
                                         C(Clubs, CardRank::King),     C(Diamonds, CardRank::King),
                                         C(Hearts, CardRank::Queen),   C(Spades, CardRank::Queen),
                                         C(Diamonds, CardRank::Queen), C(Clubs, CardRank::Two),
                                         C(Diamonds, CardRank::Five),  C(Hearts, CardRank::Seven)};

// Copies the two hands above, which must stay defined before it: globals of one file are built in
// the order they stand.
const std::vector<SureCase> SureCases{
    {"the board's card that opens is taken",
     {.hand = KingsAndQueens,
      .board = {C(Clubs, CardRank::Three), C(Spades, CardRank::King)},
      .state = Remi::State::Take},
     Move(Kind::TakeBoard)},
    {"a board card that cannot be melded this turn is left",
     {.hand = LooseHand, .board = {C(Clubs, CardRank::Five)}, .state = Remi::State::Take},
     Move(Kind::TakeDeck)},
    {"a board card put back just now is left while the deck has cards",
     {.hand = KingsAndQueens, .board = {C(Spades, CardRank::King)}, .state = Remi::State::Take, .returns = 1},
     Move(Kind::TakeDeck)},
    {"the card taken from the board goes back when it was not used",
     {.hand = LooseHand, .board = {C(Clubs, CardRank::Five)}, .tookBoard = C(Hearts, CardRank::King)},
     Move(Kind::Discard, C(Hearts, CardRank::King))},
    {"the card taken from the board is laid off before any other",
     {.hand = {C(Hearts, CardRank::Four), C(Clubs, CardRank::Nine), C(Spades, CardRank::Two),
               C(Diamonds, CardRank::Seven)},
      .board = {C(Clubs, CardRank::Five)},
      .melds = {{C(Hearts, CardRank::Five), C(Hearts, CardRank::Six), C(Hearts, CardRank::Seven)},
                {C(Hearts, CardRank::Nine), C(Spades, CardRank::Nine), C(Diamonds, CardRank::Nine)}},
      .opened = true,
      .tookBoard = C(Hearts, CardRank::Four)},
     Move(Kind::LayOff, C(Hearts, CardRank::Four), 0)},
    {"the last card goes and ends the game",
     {.hand = {C(Spades, CardRank::Ace)}, .board = {C(Clubs, CardRank::Five)}, .opened = true},
     Move(Kind::Discard, C(Spades, CardRank::Ace))},
    // Either of the King and the Queen needs one card of two unseen ones to go out with the other; the Two
    // needs two.
    {"the lone card goes, keeping two that one card makes a run of",
     {.hand = {C(Hearts, CardRank::Queen), C(Hearts, CardRank::King), C(Clubs, CardRank::Two)},
      .board = {C(Clubs, CardRank::Five)},
      .melds = {{C(Spades, CardRank::Four), C(Spades, CardRank::Five), C(Spades, CardRank::Six)}},
      .opened = true},
     Move(Kind::Discard, C(Clubs, CardRank::Two))},
};

// googletest finds this by argument-dependent lookup and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const SureCase& sure, std::ostream* out) {
    *out << sure.name;
}

class StrongRemiSure : public ::testing::TestWithParam<SureCase> {};

TEST_P(StrongRemiSure, MakesThePlainlyRightMove) {
    const Observation view = View(GetParam().table);
    const RemiMove move = Strong::ChooseRemi(view);
    EXPECT_TRUE(Legal(view, move));
    EXPECT_EQ(static_cast<int>(move.What), static_cast<int>(GetParam().expected.What));
    // A take uses neither card nor meld, so its kind is enough. A discard is expected to leave
    // Meld at 0, the default in Move.
    if (move.What == Kind::Discard || move.What == Kind::LayOff) {
        EXPECT_EQ(move.Card, GetParam().expected.Card);
        EXPECT_EQ(move.Meld, GetParam().expected.Meld);
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, StrongRemiSure, ::testing::ValuesIn(SureCases),
                         [](const ::testing::TestParamInfo<SureCase>& param) {
                             std::string name = param.param.name;
                             // googletest wants only letters, digits and underscores in a test
                             // name. Two cases that differ only in other characters would end up
                             // with the same name.
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                             return name;
                         });

// The classic player lays the most valuable meld first: the set of Aces, which breaks both runs and leaves
// it short of the opening. Searching every lay-down finds the two runs, which meld more cards and open.
TEST(StrongRemi, OpensWithTheLayDownThatMeldsTheMostCards) {
    Table table;
    table.hand = {C(Hearts, CardRank::Queen),   C(Hearts, CardRank::King), C(Hearts, CardRank::Ace),
                  C(Spades, CardRank::Queen),   C(Spades, CardRank::King), C(Spades, CardRank::Ace),
                  C(Clubs, CardRank::Ace),      C(Clubs, CardRank::Two),   C(Diamonds, CardRank::Four),
                  C(Diamonds, CardRank::Seven), C(Clubs, CardRank::Nine)};
    table.board = {C(Clubs, CardRank::Five)};
    const Observation view = View(table);
    const RemiMove move = Strong::ChooseRemi(view);
    ASSERT_EQ(move.What, Kind::LayDown);
    EXPECT_TRUE(Legal(view, move));
    std::size_t cards = 0;
    for (const auto& meld : move.Melds) cards += meld.size();
    // Queen, King and Ace of Hearts and of Spades, 3 + 3. The set of Aces would give 3, with only
    // pairs of Queens and Kings left.
    EXPECT_EQ(cards, 6u);
}

}  // namespace
}  // namespace cardroom
