/*
 * Checks the card rules that Crazy Eights and Maumau share, first as free functions and then
 * through each game's own rules class. The first tests feed small hands and boards to the helpers
 * that name a suit, pick a bot's card and turn the board into a new stock. The typed tests then
 * run one set of cases for both games: RulesOf turns short card names into that game's cards and
 * builds the turn that IsAcceptable and BotMove judge. Expected cards are mostly given as
 * positions in the hand, so the order of names in a hand is part of the case.
 */
#include "Games/SheddingRules.h"

#include <gtest/gtest.h>

#include <string>

#include "CardNames.h"
#include "Games/CrazyEights/Rules.h"
#include "Games/Maumau/Rules.h"

namespace cardroom::Shedding {

// Readable test failures.
template <class TKind>
void PrintTo(const MoveOf<TKind>& move, std::ostream* os) {
    *os << "kind " << static_cast<int>(move.Kind) << " card " << move.Card << " suit "
        << static_cast<int>(move.Suit);
}

}  // namespace cardroom::Shedding

namespace cardroom::test {
namespace {

using Shedding::StockOrder;

TEST(SheddingSuitChoice, NamesTheMostFrequentSuitAndOnATieTheOneThatAppearsFirst) {
    struct Case {
        const char* what;
        std::vector<CardId> hand;
        CardSuit named;
    };
    // The two tie cases hold the same four cards in a different order, so the order alone decides
    // the result. In the third case the 8D has to count as a Diamond: with it Diamonds lead two to
    // one, without it 2C would come first in a tie.
    const Case cases[] = {
        {"two spades against two hearts, the first spade first", Cards({"JS", "2H", "5H", "9S"}),
         CardSuit::Spade},
        {"two hearts against two spades, the first heart first", Cards({"2H", "JS", "9S", "5H"}),
         CardSuit::Heart},
        {"the wild card counts for its own suit", Cards({"8D", "2C", "5D"}), CardSuit::Diamond},
        {"three clubs win after a diamond", Cards({"KD", "2C", "3C", "4C"}), CardSuit::Club},
        {"a last wild card names its own suit", Cards({"JH"}), CardSuit::Heart},
    };
    for (const auto& c : cases) EXPECT_EQ(Shedding::MostFrequentSuit(c.hand), c.named) << c.what;
}

TEST(SheddingBotCard, PrefersTheFirstAcceptableCardThatIsNotWild) {
    // Positions matter here: JD is 0, 7C is 2 and JC is 3. With clubs or Jacks acceptable, JD fits
    // first but is wild, so the answer is 2. When just the Jacks fit, the choice falls back to the
    // first of them, 0.
    const auto hand = Cards({"JD", "2H", "7C", "JC", "3C"});
    const auto clubs = [](CardId card) { return card.Suit == CardSuit::Club || card.Rank == CardRank::Jack; };
    EXPECT_EQ(Shedding::BotCard(hand, clubs, CardRank::Jack), 2u);
    const auto onlyJacks = [](CardId card) { return card.Rank == CardRank::Jack; };
    EXPECT_EQ(Shedding::BotCard(hand, onlyJacks, CardRank::Jack), 0u);
    // No acceptable card gives an empty optional and not an index, so a caller must test the
    // result before using it.
    EXPECT_EQ(Shedding::BotCard(
                  hand, [](CardId) { return false; }, CardRank::Jack),
              std::nullopt);
}

TEST(SheddingStock, TurnsTheBoardUnderItsTopCardIntoTheStockWithoutShuffling) {
    // Board A, B, C under the top card D.
    const auto board = Cards({"2C", "3D", "4H", "5S"});
    struct Case {
        StockOrder order;
        std::vector<CardId> stock;
    };
    const Case cases[] = {
        {StockOrder::ReverseBoard, Cards({"4H", "3D", "2C"})},
        {StockOrder::Board, Cards({"2C", "3D", "4H"})},
    };
    for (const auto& c : cases) {
        // TurnBoard changes both vectors it is given, so each case works on a fresh copy of the
        // board and an empty deck.
        auto turned = board;
        std::vector<CardId> deck;
        const auto moved = Shedding::TurnBoard(turned, deck, c.order);
        EXPECT_EQ(deck, c.stock);
        EXPECT_EQ(turned, Cards({"5S"})) << "the top card stays";
        // The returned list keeps the board's order under both stock orders; just the deck's order
        // depends on the StockOrder.
        EXPECT_EQ(moved, Cards({"2C", "3D", "4H"})) << "the cards leave the board oldest first";
    }
}

TEST(SheddingStock, LeavesALoneTopCardAndKeepsAnyStockCardsToBeDrawnLast) {
    auto lone = Cards({"9H"});
    std::vector<CardId> deck;
    EXPECT_TRUE(Shedding::TurnBoard(lone, deck, StockOrder::Board).empty());
    EXPECT_EQ(lone, Cards({"9H"}));
    EXPECT_TRUE(deck.empty());
    // The arguments are the stock's size and the board's size. An empty stock can still be drawn
    // from when the board has a card under its top one, as with (0, 2); with (0, 1) nothing can be
    // turned over.
    EXPECT_FALSE(Shedding::CanDraw(0, 1));
    EXPECT_TRUE(Shedding::CanDraw(0, 2));
    EXPECT_TRUE(Shedding::CanDraw(1, 1));

    auto board = Cards({"2C", "3D", "4H"});
    auto stock = Cards({"KS"});
    Shedding::TurnBoard(board, stock, StockOrder::ReverseBoard);
    // The turned cards go in front of the KS already in stock. For the KS to be drawn last,
    // drawing has to start at the front of the vector.
    EXPECT_EQ(stock, Cards({"3D", "2C", "KS"}));
}

// The rules both games have, over each game's wild rank ('W' in a card's name).
template <class TRules, class TTurn>
struct RulesOf {
    using Rules = TRules;
    using Turn = TTurn;
    using Move = decltype(TRules::DrawAction(std::declval<const TTurn&>()));
    using Kind = decltype(Move::Kind);
    // Tells just two ranks apart: a wild rank other than Jack is written as '8'. A game with a
    // third wild rank needs this line extended, or its 'W' names would give the wrong card.
    static constexpr char Wild = TRules::Wild == CardRank::Jack ? 'J' : '8';

    // "WD" becomes "JD" for Maumau and "8D" for Crazy Eights, which lets one table of cases serve
    // both games.
    static CardId Card(std::string_view name) {
        std::string named(name);
        if (named[0] == 'W') named[0] = Wild;
        return C(named);
    }
    static std::vector<CardId> Hand(std::initializer_list<std::string_view> names) {
        std::vector<CardId> hand;
        for (auto name : names) hand.push_back(Card(name));
        return hand;
    }
    static Turn On(std::string_view top, CardSuit named = CardSuit::Club, bool canDraw = true) {
        Turn turn;
        // Assigns the shared Shedding::Turn part alone, in the order top card, named suit, can
        // draw. Anything a game's own turn type adds keeps its default value.
        static_cast<Shedding::Turn&>(turn) = {Card(top), named, canDraw};
        return turn;
    }
};

// An empty fixture: all that varies is the type parameter, a RulesOf that carries the rules, turn
// and move types of one game.
template <class TOf>
class SheddingGameRulesTest : public ::testing::Test {};

using GameRules =
    ::testing::Types<RulesOf<CrazyEights::Rules, CrazyEights::Turn>, RulesOf<Maumau::Rules, Maumau::Turn>>;
TYPED_TEST_SUITE(SheddingGameRulesTest, GameRules);

TYPED_TEST(SheddingGameRulesTest, FollowSuitOrRankOrTheNamedSuitAfterAWildCard) {
    using T = TypeParam;
    struct Case {
        const char* what;
        typename T::Turn turn;
        std::vector<CardId> acceptable, unacceptable;
    };
    // In the second case the wild card on top is a Spade, but the named Hearts replace that suit:
    // 2S and KS are refused while 2H is accepted. WC is accepted for being wild, whatever suit was
    // named.
    const Case cases[] = {
        {"suit, rank or a wild card", T::On("9C"), T::Hand({"2C", "9H", "WD"}), T::Hand({"TD", "KH"})},
        {"after the wild Spade named Hearts", T::On("WS", CardSuit::Heart), T::Hand({"2H", "KH", "WC"}),
         T::Hand({"2S", "KS", "AC"})},
    };
    for (const auto& c : cases) {
        for (CardId card : c.acceptable) EXPECT_TRUE(T::Rules::IsAcceptable(card, c.turn)) << c.what;
        for (CardId card : c.unacceptable) EXPECT_FALSE(T::Rules::IsAcceptable(card, c.turn)) << c.what;
    }
}

TYPED_TEST(SheddingGameRulesTest, TheBotDropsTheFirstCardThatIsNotWildAndDrawsOrPassesWhenNothingFits) {
    using T = TypeParam;
    using Kind = typename T::Kind;
    struct Case {
        const char* what;
        std::vector<CardId> hand;
        typename T::Turn turn;
        typename T::Move move;
    };
    // Dropped wild cards count towards the suit they name: WH alone names Hearts, and KH, WS, 2H,
    // 9S is a two-all tie that Hearts win by coming first. With 2S on top the turn still carries
    // the default Club, yet 4C must not fit, because a named suit counts just when the top card is
    // wild. The last two cases differ in canDraw alone, which turns Take into Pass.
    const Case cases[] = {
        {"the seven before the wild card", T::Hand({"WD", "7C"}), T::On("2C"), {Kind::Drop, 1}},
        {"only wild cards fit: the first one, the most frequent suit",
         T::Hand({"5H", "WD", "WC", "4C"}),
         T::On("2S"),
         {T::Rules::DropWild, 1, CardSuit::Club}},
        {"a tie goes to the suit that comes first",
         T::Hand({"KH", "WS", "2H", "9S"}),
         T::On("3D"),
         {T::Rules::DropWild, 1, CardSuit::Heart}},
        {"a last wild card names its own suit",
         T::Hand({"WH"}),
         T::On("3D"),
         {T::Rules::DropWild, 0, CardSuit::Heart}},
        {"nothing fits: draw", T::Hand({"2H", "3H"}), T::On("KS"), {Kind::Take}},
        {"nothing fits and nothing is left: pass",
         T::Hand({"2H", "3H"}),
         T::On("KS", CardSuit::Club, false),
         {Kind::Pass}},
    };
    for (const auto& c : cases) EXPECT_EQ(T::Rules::BotMove(c.hand, c.turn), c.move) << c.what;
}

}  // namespace
}  // namespace cardroom::test
