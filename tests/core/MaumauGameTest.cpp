// What only Mau-Mau has, on one offline device: the seven chain and its penalty, a last card without its
// effect, the direction of play across games, the human's single draw, and the human facing a chain. The
// turn it shares with Crazy Eights is tested in SheddingGameTest.
#include <gtest/gtest.h>

#include "Cards/Clickable.h"
#include "Games/Maumau/Game.h"
#include "SheddingTable.h"

namespace cardroom::test {
namespace {

using Maumau::State;

// The tests write a room's properties directly instead of playing up to the situation they need.
// Those that loop over cases open a table of their own each time, so nothing carries over from one
// case to the next.
class MaumauGameTest : public ::testing::Test {
protected:
    using Table = SheddingTable<Maumau::Game, Maumau::Props>;

    // A room in the middle of a game, in Play, with the keys of this game as given.
    static PropertyTable InPlay(const std::vector<StringArray>& hands, const StringArray& board,
                                int current = 0, int sevens = 0,
                                std::optional<StringArray> stock = std::nullopt) {
        // Leaving the stock out lets MidGame choose it, while an empty array really means an empty
        // stock. The tests with nothing to draw depend on that difference.
        PropertyTable props = Table::MidGame(hands, board, std::move(stock));
        props.Set("state", static_cast<int>(State::Play));
        props.Set("current", current);
        props.Set("sevens", sevens);
        return props;
    }

    // Each letter is a seat, B for a bot and H for the human, counted from 0. The device's time is
    // noted after opening so that a test can measure how long a reaction took.
    void Open(std::string_view seats, const PropertyTable& scenario) {
        table.Open(seats, scenario);
        opened = table.devices[0].Now();
    }

    Table table{GameName::Mau};
    double opened = 0;
};

TEST_F(MaumauGameTest, AnOpeningSevenOpensAChainAndAnyOtherCardClosesTheLastGamesChain) {
    // The deck is arranged so that shuffling with seed 99 brings the listed cards to the front, so
    // both seeds must stay equal. The first card opens the board and the next five are the hand of
    // seat 0. The 2 in sevens is left from the game before and must not be added to.
    PropertyTable scenario{{"state", static_cast<int>(State::Shuffle)},
                           {"seed", 99},
                           {"sevens", 2},
                           {"Deck", Table::DeckShuffledTo(99, Refs({"7H", "2C", "3C", "4C", "5C", "6C"}))}};
    Open("BH", scenario);
    const auto play = table.RunUntilState(State::Play);
    ASSERT_TRUE(play);
    EXPECT_EQ(play->GetInt("sevens"), 1);
    // The bot on turn holds no seven: it draws the penalty of two cards from the end of the stock.
    const StringArray deck = *play->GetStringArray("Deck");
    const auto surrended = table.RunUntilState(State::Surrended);
    ASSERT_TRUE(surrended);
    const auto penalty = table.RunUntilState(State::Play);
    ASSERT_TRUE(penalty);
    StringArray drawn = Refs({"2C", "3C", "4C", "5C", "6C"});
    drawn.push_back(deck[deck.size() - 1]);
    drawn.push_back(deck[deck.size() - 2]);
    EXPECT_EQ(penalty->GetStringArray("Hand0"), drawn);
    EXPECT_EQ(penalty->GetInt("sevens"), 0);
    EXPECT_EQ(penalty->GetBool("taken"), true);

    // The same deal with a king on the board: the old count of 2 falls to 0 instead of staying
    // open.
    Table other{GameName::Mau};
    other.Open("BH", {{"state", static_cast<int>(State::Shuffle)},
                      {"seed", 99},
                      {"sevens", 2},
                      {"Deck", Table::DeckShuffledTo(99, Refs({"KH", "2C", "3C", "4C", "5C", "6C"}))}});
    const auto plain = other.RunUntilState(State::Play);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->GetInt("sevens"), 0);
}

TEST_F(MaumauGameTest, SevensChainUntilAPlayerWithoutASevenDrawsTwoCardsPerSeven) {
    struct Case {
        int chain;  // sevens dropped in all
        int drawer;
    };
    // The seven on the board is the first of the chain and seat 0 drops the second. With a chain
    // of 2, seat 1 has no seven and draws four cards, ending with six. With a chain of 3, seat 1
    // adds its seven and seat 2 draws six, ending with eight. The stock of eight is larger than
    // either penalty, so the board is not turned.
    for (const Case c : {Case{2, 1}, Case{3, 2}}) {
        Table t{GameName::Mau};
        const StringArray second = c.chain == 3 ? Refs({"7S", "3D"}) : Refs({"3D", "4D"});
        const StringArray stock = Refs({"2S", "3S", "4S", "5S", "6S", "8S", "9S", "TS"});
        t.Open("BBBH", InPlay({Refs({"7C", "2D"}), second, Refs({"4H", "5C"}), Refs({"KC", "QC"})},
                              Refs({"KD", "7H"}), 0, 1, stock));
        // Starts at 2 because the board's seven is already counted. After the drop that makes the
        // count n, seat n - 1 is on turn.
        for (int dropped = 2; dropped <= c.chain; ++dropped) {
            const auto drop = t.RunUntilState(State::Dropped);
            ASSERT_TRUE(drop);
            const auto next = t.RunUntilState(State::Play);
            ASSERT_TRUE(next);
            EXPECT_EQ(next->GetInt("sevens"), dropped);
            EXPECT_EQ(next->GetInt("current"), dropped - 1);
        }
        const auto surrended = t.RunUntilState(State::Surrended);
        ASSERT_TRUE(surrended);
        const auto after = t.RunUntilState(State::Play);
        ASSERT_TRUE(after);
        const auto hand = *after->GetStringArray("Hand" + std::to_string(c.drawer));
        ASSERT_EQ(hand.size(), 2u + 2u * static_cast<std::size_t>(c.chain)) << "chain of " << c.chain;
        // Drawn from the end of the stock.
        EXPECT_EQ(hand[2], R("TS"));
        EXPECT_EQ(hand[3], R("9S"));
        // Read from the room, since the properties returned for a state need not carry a key that
        // the step left alone.
        EXPECT_EQ(t.RoomInt("current"), c.drawer) << "the drawer goes on with his turn";
        EXPECT_EQ(after->GetInt("sevens"), 0);
    }
}

TEST_F(MaumauGameTest, ALastCardEndsTheGameWithoutItsEffect) {
    for (std::string_view card : {"7H", "8H", "9H", "JH"}) {
        Table t{GameName::Mau};
        t.Open("BBBH",
               InPlay({StringArray{R(card)}, Refs({"2D"}), Refs({"3D"}), Refs({"4D"})}, Refs({"5H"}), 0));
        const auto end = t.RunUntilState(State::End);
        ASSERT_TRUE(end) << card;
        // The room already holds current and sevens from InPlay, so their absence here shows that
        // the step ending the game did not write them.
        for (const char* key : {"sevens", "clockwise", "current"})
            EXPECT_FALSE(end->Contains(key)) << card << key;
        EXPECT_EQ(end->GetStringArray("Hand0"), StringArray{}) << card;
    }
}

TEST_F(MaumauGameTest, TheNextGameKeepsTheDirectionOfPlayTheLastOneEndedWith) {
    // Seat 1 drops its only card, the king of hearts, on the five of hearts and ends the game. The
    // run then passes through Start into the next game, where the direction must still be the
    // reversed one.
    PropertyTable scenario =
        InPlay({Refs({"2D", "3D"}), Refs({"KH"}), Refs({"4D"}), Refs({"6D"})}, Refs({"5H"}), 1);
    scenario.Set("clockwise", false);
    Open("BBBH", scenario);
    ASSERT_TRUE(table.RunUntilState(State::Start));
    const auto play = table.RunUntilState(State::Play);
    ASSERT_TRUE(play);
    EXPECT_EQ(table.RoomInt("current"), 1);
    EXPECT_EQ(table.Room().GetBool("clockwise"), false);
}

TEST_F(MaumauGameTest, APenaltyAsLargeAsTheStockFirstTurnsTheBoard) {
    // Two sevens cost four cards, exactly the stock. The board under the seven is turned first and
    // goes in front of the stock, giving 4H 3D 2C AC KC QC JC. Drawing four from the end takes JC,
    // QC, KC and AC, and leaves the turned cards as the new stock.
    Open("BH", InPlay({Refs({"9H", "TH"}), Refs({"2D"})}, Refs({"2C", "3D", "4H", "7S"}), 0, 2,
                      Refs({"AC", "KC", "QC", "JC"})));
    ASSERT_TRUE(table.RunUntilState(State::Surrended));
    const auto play = table.RunUntilState(State::Play);
    ASSERT_TRUE(play);
    EXPECT_EQ(play->GetStringArray("Hand0"), Refs({"9H", "TH", "JC", "QC", "KC", "AC"}));
    EXPECT_EQ(play->GetStringArray("Deck"), Refs({"4H", "3D", "2C"}));
    EXPECT_EQ(play->GetStringArray("Board"), Refs({"7S"}));
}

TEST_F(MaumauGameTest, WithNothingLeftToDrawThePenaltyDrawsWhatThereIsAndTheDrawPasses) {
    // A chain of three sevens: six cards, but the stock and the board under its top card hold three.
    Open("BH",
         InPlay({Refs({"9H", "TH"}), Refs({"2D", "3D"})}, Refs({"2C", "3C", "7S"}), 0, 3, Refs({"AC"})));
    ASSERT_TRUE(table.RunUntilState(State::Surrended));
    const auto penalty = table.RunUntilState(State::Play);
    ASSERT_TRUE(penalty);
    EXPECT_EQ(penalty->GetStringArray("Hand0"), Refs({"9H", "TH", "AC", "2C", "3C"}));
    EXPECT_EQ(penalty->GetStringArray("Deck"), StringArray{});
    // The chain is closed in full although three of its six cards could not be drawn; nothing is
    // owed later.
    EXPECT_EQ(penalty->GetInt("sevens"), 0);
    // Nothing fits the seven and nothing is left to draw: both players pass until a card fits.
    const auto passed = table.RunUntilState(State::Passed);
    ASSERT_TRUE(passed);
    // Passing clears the flag, so the next player begins without a draw already counted.
    EXPECT_EQ(passed->GetBool("taken"), false);
    const auto next = table.RunUntilState(State::Play);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->GetInt("current"), 1);
}

TEST_F(MaumauGameTest, ADrawOrPenaltyWithNothingToDrawLeavesTheCardsAndTheTurnWhereTheyAre) {
    struct Case {
        State state;
        int sevens;
    };
    // The room opens directly in the state that does the drawing, once as a plain draw and once as
    // a penalty. The board is a single card, so there is nothing under it to turn into a new
    // stock.
    for (const Case c : {Case{State::Taken, 0}, Case{State::Surrended, 1}}) {
        Table t{GameName::Mau};
        PropertyTable scenario =
            InPlay({Refs({"9H"}), Refs({"2D"})}, Refs({"7S"}), 0, c.sevens, StringArray{});
        scenario.Set("state", static_cast<int>(c.state));
        t.Open("BH", scenario);
        const auto play = t.RunUntilState(State::Play);
        ASSERT_TRUE(play);
        EXPECT_EQ(play->GetStringArray("Hand0"), Refs({"9H"}));
        EXPECT_EQ(play->GetStringArray("Board"), Refs({"7S"}));
        // The draw counts as made even though no card moved. Otherwise a player with nothing that
        // fits could go on trying to draw and never get to pass.
        EXPECT_EQ(play->GetBool("taken"), true);
        EXPECT_EQ(t.RoomInt("sevens"), 0);
        EXPECT_EQ(t.RoomInt("current"), 0);
    }
}

TEST_F(MaumauGameTest, TheHumansExtraActionDrawsOnceAndThenPassesAndSaysWhichItWillDo) {
    Open("HB", InPlay({Refs({"5H", "9C"}), Refs({"2D"})}, Refs({"5S"}), 0, 0, Refs({"KC", "QC"})));
    table.Settle();
    EXPECT_EQ(table.game->AltActionCaption.Value(), "Draw");
    EXPECT_EQ(table.game->AltActionSymbol.Value(), "\u21E9");
    // The click runs inside With so that it acts as the human's own device. Settle comes before
    // the captions are read, to let the table come to rest.
    table.devices[0].With([&] { table.game->AltActionButton.Click(); });
    ASSERT_TRUE(table.RunUntilState(State::Taken));
    ASSERT_TRUE(table.RunUntilState(State::Play));
    table.Settle();
    // The five of hearts fits the five of spades by rank, so the turn stays with the human after
    // the draw and the button is still offered.
    ASSERT_TRUE(table.game->AltActionButton.ActiveSelf()) << "the five still fits";
    EXPECT_EQ(table.game->AltActionCaption.Value(), "Pass") << "the same press now passes, and says so";
    EXPECT_NE(table.game->AltActionSymbol.Value(), "\u21E9");
    table.devices[0].With([&] { table.game->AltActionButton.Click(); });
    const auto passed = table.RunUntilState(State::Passed);
    ASSERT_TRUE(passed);
    EXPECT_EQ(passed->GetBool("taken"), false);
    EXPECT_EQ(table.RoomStack("Hand0"), Refs({"5H", "9C", "KC"}));
}

TEST_F(MaumauGameTest, FacingAChainTheHumanMayDropOnlyASevenOrAcceptThePenalty) {
    // The jack and the two of hearts would fit the seven of hearts by suit; it is the open chain
    // that greys them.
    Open("HB", InPlay({Refs({"7C", "JH", "2H"}), Refs({"2D"})}, Refs({"7H"}), 0, 1));
    table.Settle();
    EXPECT_NE(table.CardOf("7C").GetBehaviour<Clickable>(), nullptr);
    EXPECT_EQ(table.CardOf("JH").Color(), Color::Grey());
    EXPECT_EQ(table.CardOf("2H").Color(), Color::Grey());
    EXPECT_EQ(table.game->AltActionCaption.Value(), "Take cards");
    table.devices[0].With([&] { table.game->AltActionButton.Click(); });
    // The same button that draws a single card in a normal turn leads to the penalty state here,
    // not to Taken.
    ASSERT_TRUE(table.RunUntilState(State::Surrended));
}

TEST_F(MaumauGameTest, AloneWithBotsTheHumanWithoutASevenDrawsThePenaltyAtOnce) {
    // The hand is the one from the test above without its seven, which leaves no choice to make,
    // so no button is pressed.
    Open("HB", InPlay({Refs({"JH", "2H"}), Refs({"2D"})}, Refs({"7H"}), 0, 1));
    ASSERT_TRUE(table.RunUntilState(State::Surrended));
    // Measured in the device's time since the table was opened: the penalty must start within a
    // tenth of a second.
    EXPECT_LT(table.foundAt - opened, 0.1);
}

}  // namespace
}  // namespace cardroom::test
