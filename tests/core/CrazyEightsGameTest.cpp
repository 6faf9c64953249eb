// Crazy Eights' states on one offline device: the opening, the turn order, the draws until a card fits, the
// stock rebuilt from the board, the end of a game, and the turns of the human and the bots.
#include <gtest/gtest.h>

#include "Cards/Clickable.h"
#include "Cards/Pointer.h"
#include "Games/CrazyEights/Game.h"
#include "SheddingTable.h"
#include "UI/SuitDialog.h"

namespace cardroom::test {
namespace {

using CrazyEights::State;

// Each test describes a moment of a game as room properties and opens one device on it. The seats
// string has one letter per seat, H for the human and B for a bot, so "BH" puts the human on seat
// 1.
class CrazyEightsGameTest : public ::testing::Test {
protected:
    using Table = SheddingTable<CrazyEights::Game, CrazyEights::Props>;

    // Builds a game that is already in the Play state with the given seat on turn. The last board
    // card is the top one. Leaving out the stock and passing an empty one differ: without it
    // MidGame decides, while an empty array means there is nothing to draw.
    static PropertyTable InPlay(const std::vector<StringArray>& hands, const StringArray& board,
                                int current = 0, std::optional<StringArray> stock = std::nullopt) {
        PropertyTable props = Table::MidGame(hands, board, std::move(stock));
        props.Set("state", static_cast<int>(State::Play));
        props.Set("current", current);
        return props;
    }

    void Open(std::string_view seats, const PropertyTable& scenario) {
        table.Open(seats, scenario);
        // Kept as the start for the checks that measure how long a draw or a timeout took.
        opened = table.devices[0].Now();
    }

    SuitDialog& Picker() {
        // The dialog is a singleton of the device, so it has to be looked up inside that device.
        return *table.devices[0].With([] { return SuitDialog::Instance(); });
    }

    Table table{GameName::Cre};
    double opened = 0;
};

TEST_F(CrazyEightsGameTest, OpeningEightsGoToThePlayerOnTurnWhoIsDealtUpToFiveCards) {
    // The shuffle with seed 7 has to yield these six cards first. 8S and 8H are turned up and go
    // to seat 0, JH stays on the board, and 2C, 3C and 4C fill the hand up to five. Two hands of
    // five and one board card make the 11 cards missing from the stock.
    PropertyTable scenario{{"state", static_cast<int>(State::Shuffle)},
                           {"seed", 7},
                           {"Deck", Table::DeckShuffledTo(7, Refs({"8S", "8H", "JH", "2C", "3C", "4C"}))}};
    Open("HB", scenario);
    const auto play = table.RunUntilState(State::Play);
    ASSERT_TRUE(play);
    EXPECT_EQ(play->GetStringArray("Hand0"), Refs({"8S", "8H", "2C", "3C", "4C"}));
    EXPECT_EQ(play->GetStringArray("Board"), Refs({"JH"}));
    EXPECT_EQ(play->GetStringArray("Hand1")->size(), 5u);
    EXPECT_EQ(play->GetStringArray("Deck")->size(), 52u - 11u);
}

TEST_F(CrazyEightsGameTest, SevensNinesAndJacksHaveNoEffectTheTurnGoesToTheNextSeat) {
    for (std::string_view card : {"7H", "9H", "JH", "8H"}) {
        Table t{GameName::Cre};
        // 2C fits 5H in neither suit nor rank, so the bot has to play the card under test, and
        // holding 2C keeps the game from ending there. With seat 1 of four on turn, a skipped seat
        // would give 3 and a reversed order 0; only the plain order gives 2.
        t.Open("BBBH",
               InPlay({Refs({"2D", "3D"}), StringArray{R(card), R("2C")}, Refs({"4D", "5D"}), Refs({"6D"})},
                      Refs({"5H"}), 1));
        ASSERT_TRUE(t.RunUntilState(card == "8H" ? State::DroppedEight : State::Dropped)) << card;
        const auto next = t.RunUntilState(State::Play);
        ASSERT_TRUE(next) << card;
        EXPECT_EQ(next->GetInt("current"), 2) << card;
    }
}

TEST_F(CrazyEightsGameTest, AnEmptyStockIsRebuiltFromTheBoardInBoardOrderBeforeTheDraw) {
    // Board A, B, C under the top card D.
    Open("BH", InPlay({Refs({"9H", "TH"}), Refs({"2D"})}, Refs({"2C", "3D", "4H", "5S"}), 0, StringArray{}));
    // Neither 9H nor TH fits 5S, so the bot must draw from an empty stock. 2C, 3D and 4H move from
    // the board to the stock unshuffled, 5S stays as the top card, and the draw takes 2C from the
    // front.
    ASSERT_TRUE(table.RunUntilState(State::Taken));
    const auto play = table.RunUntilState(State::Play);
    ASSERT_TRUE(play);
    EXPECT_EQ(play->GetStringArray("Hand0"), Refs({"9H", "TH", "2C"}));
    EXPECT_EQ(play->GetStringArray("Deck"), Refs({"3D", "4H"}));
    EXPECT_EQ(play->GetStringArray("Board"), Refs({"5S"}));
}

TEST_F(CrazyEightsGameTest, WithNothingLeftToDrawTheTurnPasses) {
    // The board is only its top card, which has to stay, so there is nothing to rebuild the stock
    // from.
    Open("BH", InPlay({Refs({"9H", "TH"}), Refs({"2D"})}, Refs({"5S"}), 0, StringArray{}));
    const auto passed = table.RunUntilState(State::Passed);
    ASSERT_TRUE(passed);
    const auto next = table.RunUntilState(State::Play);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->GetInt("current"), 1);
    EXPECT_EQ(table.RoomStack("Hand0"), Refs({"9H", "TH"}));
}

TEST_F(CrazyEightsGameTest, TheBotDropsItsFirstEightOnlyWhenNothingElseFitsAndNamesItsMostFrequentSuit) {
    struct Case {
        StringArray hand;
        State state;
        std::string_view dropped;
        CardSuit named;
    };
    // In the first hand 7C follows the clubs of 5C, so the eight is kept although it comes first.
    // In the second nothing but an eight fits; 8S comes before 8D, and of the remaining KH, 2H, 9S
    // and 8D hearts are the most frequent.
    const Case cases[] = {
        {Refs({"8D", "7C"}), State::Dropped, "7C", CardSuit::Club},
        {Refs({"KH", "8S", "2H", "9S", "8D"}), State::DroppedEight, "8S", CardSuit::Heart},
    };
    for (const auto& c : cases) {
        Table t{GameName::Cre};
        t.Open("BH", InPlay({c.hand, Refs({"2D"})}, Refs({"5C"})));
        const auto drop = t.RunUntilState(c.state);
        ASSERT_TRUE(drop) << c.dropped;
        EXPECT_EQ(drop->GetString("dropCard"), R(c.dropped));
        // A suit is named only with an eight, so the suit of the first case is not compared.
        if (c.state == State::DroppedEight) {
            EXPECT_EQ(drop->GetInt("chosenSuit"), static_cast<int>(c.named));
        }
    }
}

TEST_F(CrazyEightsGameTest, TheWinnerGainsOnePointAndIsOnTurnInTheNextGame) {
    // KH is the last card of seat 1 and fits 5H, so playing it ends the game. The loser's 2D and
    // 3D stay in hand and bring no points.
    Open("BH", InPlay({Refs({"2D", "3D"}), Refs({"KH"})}, Refs({"5H"}), 1));
    const auto start = table.RunUntilState(State::Start);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->GetInt(Player::PropPoints(1)), 1);
    EXPECT_EQ(start->GetInt(Player::PropPoints(0)), 0);
    const auto play = table.RunUntilState(State::Play);
    ASSERT_TRUE(play);
    EXPECT_EQ(table.RoomInt("current"), 1);
    EXPECT_EQ(play->GetStringArray("Hand1")->size(), 5u);
}

TEST_F(CrazyEightsGameTest, AHumanWithoutAnAcceptableCardIsDrawnForUntilOneFitsAndThenOffered) {
    // On KS neither 5H nor 9C fits. The draws bring 3D and 4D, which do not fit either, and then
    // 2S, which follows the spades; TC must stay in the stock.
    Open("HB", InPlay({Refs({"5H", "9C"}), Refs({"2D"})}, Refs({"KS"}), 0, Refs({"3D", "4D", "2S", "TC"})));
    const double botTime = table.devices[0].With([] { return Rum::BotTime(); });
    ASSERT_TRUE(table.RunUntilState(State::Taken));
    // The first draw is measured from the opening, with one frame of tolerance; the later ones are
    // measured from the draw before.
    EXPECT_GE(table.foundAt - opened, botTime - TableDevices::Frame);
    double last = table.foundAt;
    for (int draw = 2; draw <= 3; ++draw) {
        ASSERT_TRUE(table.RunUntilState(State::Taken)) << draw;
        EXPECT_GE(table.foundAt - last, botTime) << draw;
        last = table.foundAt;
    }
    table.Settle();
    EXPECT_EQ(table.RoomStack("Hand0"), Refs({"5H", "9C", "3D", "4D", "2S"}));
    EXPECT_EQ(table.RoomInt("state"), static_cast<int>(State::Play));
    EXPECT_TRUE(table.game->AltActionButton.ActiveSelf()) << "the fitting card is offered, not played";
    EXPECT_NE(table.CardOf("2S").GetBehaviour<Clickable>(), nullptr);
    // More time than several draws would need: the state must stay at Play, with no further draw
    // and no card played for the human.
    table.Run(botTime * 4);
    EXPECT_EQ(table.RoomInt("state"), static_cast<int>(State::Play));
}

TEST_F(CrazyEightsGameTest, AHumansLastEightStillNamesASuitBeforeTheGameEnds) {
    Open("HB", InPlay({Refs({"8C"}), Refs({"2D"})}, Refs({"5H"})));
    table.Settle();
    // The click only opens the picker. The room stays in Play until a suit is chosen, and then the
    // eight and its suit arrive together.
    table.devices[0].With([&] { Pointer::Click(table.CardOf("8C")); });
    SuitDialog& picker = Picker();
    ASSERT_TRUE(picker.ActiveSelf());
    table.Run(60);
    EXPECT_EQ(table.RoomInt("state"), static_cast<int>(State::Play))
        << "no time limit while the picker is open";
    table.devices[0].With([&] { picker.DiamondButton.Click(); });
    const auto eight = table.RunUntilState(State::DroppedEight);
    ASSERT_TRUE(eight);
    EXPECT_EQ(eight->GetInt("chosenSuit"), static_cast<int>(CardSuit::Diamond));
    // The hand is empty now, so the game ends, but only after the state that carries the suit.
    ASSERT_TRUE(table.RunUntilState(State::End));
}

TEST_F(CrazyEightsGameTest, ATimeoutPlaysTheLastAcceptableCard) {
    // 5H fits 5S by rank and KS by suit. The timeout must take KS, the later of the two, and not
    // 4D, which is last in the hand but does not fit.
    Open("HB", InPlay({Refs({"5H", "9C", "KS", "4D"}), Refs({"2D"})}, Refs({"5S"})));
    table.Settle();
    const auto dropped = table.RunUntilState(State::Dropped, table.game->TurnTime + 1.0);
    ASSERT_TRUE(dropped);
    EXPECT_EQ(dropped->GetString("dropCard"), R("KS"));
    EXPECT_GE(table.foundAt - opened, table.game->TurnTime);
}

TEST_F(CrazyEightsGameTest, AStateValueOutsideTheTableIsAnOutOfRangeError) {
    Open("HB", InPlay({Refs({"5H"}), Refs({"2D"})}, Refs({"5S"})));
    table.Settle();
    table.devices[0].With([&] {
        for (int value : {8, 9, -1}) {
            EXPECT_THROW(table.game->OnRoomPropertiesChanged({{"state", value}}), std::out_of_range) << value;
            // The error must leave nothing queued, or the bad state would still be run later.
            EXPECT_FALSE(table.game->HasQueuedStates()) << value;
        }
        // Here the state number is accepted and the card text is what fails, which gives another
        // type of exception.
        EXPECT_THROW(table.game->OnRoomPropertiesChanged({{"state", 3}, {"dropCard", "9-9"}}),
                     std::invalid_argument);
    });
}

}  // namespace
}  // namespace cardroom::test
