#include "Games/SheddingRules.h"

#include <gtest/gtest.h>

#include "CardNames.h"

namespace cardroom::test {
namespace {

using Shedding::StockOrder;

TEST(SheddingSuitChoice, NamesTheMostFrequentSuitAndOnATieTheOneThatAppearsFirst) {
    struct Case {
        const char* what;
        std::vector<CardId> hand;
        CardSuit named;
    };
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
    const auto hand = Cards({"JD", "2H", "7C", "JC", "3C"});
    const auto clubs = [](CardId card) { return card.Suit == CardSuit::Club || card.Rank == CardRank::Jack; };
    EXPECT_EQ(Shedding::BotCard(hand, clubs, CardRank::Jack), 2u);
    const auto onlyJacks = [](CardId card) { return card.Rank == CardRank::Jack; };
    EXPECT_EQ(Shedding::BotCard(hand, onlyJacks, CardRank::Jack), 0u);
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
        auto turned = board;
        std::vector<CardId> deck;
        const auto moved = Shedding::TurnBoard(turned, deck, c.order);
        EXPECT_EQ(deck, c.stock);
        EXPECT_EQ(turned, Cards({"5S"})) << "the top card stays";
        EXPECT_EQ(moved, Cards({"2C", "3D", "4H"})) << "the cards leave the board oldest first";
    }
}

TEST(SheddingStock, LeavesALoneTopCardAndKeepsAnyStockCardsToBeDrawnLast) {
    auto lone = Cards({"9H"});
    std::vector<CardId> deck;
    EXPECT_TRUE(Shedding::TurnBoard(lone, deck, StockOrder::Board).empty());
    EXPECT_EQ(lone, Cards({"9H"}));
    EXPECT_TRUE(deck.empty());
    EXPECT_FALSE(Shedding::CanDraw(0, 1));
    EXPECT_TRUE(Shedding::CanDraw(0, 2));
    EXPECT_TRUE(Shedding::CanDraw(1, 1));

    auto board = Cards({"2C", "3D", "4H"});
    auto stock = Cards({"KS"});
    Shedding::TurnBoard(board, stock, StockOrder::ReverseBoard);
    EXPECT_EQ(stock, Cards({"3D", "2C", "KS"}));
}

}  // namespace
}  // namespace cardroom::test
