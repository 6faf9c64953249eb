// Mau-Mau's states on one offline device: the opening, the effects of sevens, eights, nines and jacks, the
// stock rebuilt from the board, the penalty, the end of a game, and the turns of the human and the bots.
#include <gtest/gtest.h>

#include "Cards/Clickable.h"
#include "Cards/Draggable.h"
#include "Cards/Pointer.h"
#include "Games/Maumau/Game.h"
#include "SheddingTable.h"
#include "UI/SuitDialog.h"

namespace cardroom::test {
namespace {

using Maumau::State;

class MaumauGameTest : public ::testing::Test {
protected:
    using Table = SheddingTable<Maumau::Game, Maumau::Props>;

    // A room in the middle of a game, in Play, with the keys of this game as given.
    static PropertyTable InPlay(const std::vector<StringArray>& hands, const StringArray& board,
                                int current = 0, int sevens = 0,
                                std::optional<StringArray> stock = std::nullopt) {
        PropertyTable props = Table::MidGame(hands, board, std::move(stock));
        props.Set("state", static_cast<int>(State::Play));
        props.Set("current", current);
        props.Set("sevens", sevens);
        return props;
    }

    void Open(std::string_view seats, const PropertyTable& scenario) {
        table.Open(seats, scenario);
        opened = table.devices[0].Now();
    }

    SuitDialog& Picker() {
        return *table.devices[0].With([] { return SuitDialog::Instance(); });
    }

    Table table{GameName::Mau};
    double opened = 0;
};

TEST_F(MaumauGameTest, OpeningJacksGoToThePlayerOnTurnWhoIsDealtUpToFiveCards) {
    struct Case {
        const char* what;
        StringArray front;
        int current;
        StringArray hand;  // of the player on turn
        StringArray board;
    };
    const Case cases[] = {
        {"no jack", Refs({"5H", "2C", "3C", "4C", "5C", "6C"}), 0, Refs({"2C", "3C", "4C", "5C", "6C"}),
         Refs({"5H"})},
        {"one jack", Refs({"JS", "9C", "2C", "3C", "4C", "5C"}), 0, Refs({"JS", "2C", "3C", "4C", "5C"}),
         Refs({"9C"})},
        {"two jacks, seat 1 on turn", Refs({"JC", "JD", "TH", "2C", "3C", "4C"}), 1,
         Refs({"JC", "JD", "2C", "3C", "4C"}), Refs({"TH"})},
    };
    for (const auto& c : cases) {
        Table t{GameName::Mau};
        PropertyTable scenario{{"state", static_cast<int>(State::Shuffle)},
                               {"seed", 4242},
                               {"current", c.current},
                               {"Deck", Table::DeckShuffledTo(4242, c.front)}};
        t.Open("HB", scenario);
        const auto play = t.RunUntilState(State::Play);
        ASSERT_TRUE(play) << c.what;
        EXPECT_EQ(play->GetStringArray("Hand" + std::to_string(c.current)), c.hand) << c.what;
        EXPECT_EQ(play->GetStringArray("Board"), c.board) << c.what;
        EXPECT_EQ(play->GetStringArray("Hand" + std::to_string(1 - c.current))->size(), 5u) << c.what;
        EXPECT_EQ(play->GetStringArray("Deck")->size(), 52u - 11u) << c.what;
        EXPECT_EQ(play->GetInt("sevens"), 0) << c.what;
    }
}

TEST_F(MaumauGameTest, AnOpeningSevenOpensAChainAndAnyOtherCardClosesTheLastGamesChain) {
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
    for (const Case c : {Case{2, 1}, Case{3, 2}}) {
        Table t{GameName::Mau};
        const StringArray second = c.chain == 3 ? Refs({"7S", "3D"}) : Refs({"3D", "4D"});
        const StringArray stock = Refs({"2S", "3S", "4S", "5S", "6S", "8S", "9S", "TS"});
        t.Open("BBBH", InPlay({Refs({"7C", "2D"}), second, Refs({"4H", "5C"}), Refs({"KC", "QC"})},
                              Refs({"KD", "7H"}), 0, 1, stock));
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
        EXPECT_EQ(t.RoomInt("current"), c.drawer) << "the drawer goes on with his turn";
        EXPECT_EQ(after->GetInt("sevens"), 0);
    }
}

TEST_F(MaumauGameTest, AnEightSkipsTheNextPlayerAndANineTurnsTheDirection) {
    struct Case {
        const char* what;
        std::string_view seats;
        int current;
        std::string_view card;
        int next;
        bool clockwise;
    };
    const Case cases[] = {
        {"an eight in four seats", "BBBH", 1, "8H", 3, true},
        {"an eight in two seats", "BH", 0, "8H", 0, true},
        {"a nine in four seats", "BBBH", 1, "9H", 0, false},
        {"a nine in two seats", "BH", 0, "9H", 1, false},
        {"a plain card in four seats", "BBBH", 1, "KH", 2, true},
    };
    for (const auto& c : cases) {
        Table t{GameName::Mau};
        std::vector<StringArray> hands;
        for (char rank : c.seats.size() == 2 ? std::string("23") : std::string("2346"))
            hands.push_back(StringArray{R(std::string{rank, 'D'}), R(std::string{rank, 'S'})});
        hands[static_cast<std::size_t>(c.current)] = StringArray{R(c.card), R("2C")};
        t.Open(c.seats, InPlay(hands, Refs({"5H"}), c.current));
        const auto dropped = t.RunUntilState(State::Dropped);
        ASSERT_TRUE(dropped) << c.what;
        EXPECT_EQ(dropped->GetString("dropCard"), R(c.card)) << c.what;
        const auto next = t.RunUntilState(State::Play);
        ASSERT_TRUE(next) << c.what;
        EXPECT_EQ(next->GetInt("current"), c.next) << c.what;
        EXPECT_EQ(t.Room().GetBool("clockwise"), c.clockwise) << c.what;
        EXPECT_EQ(next->Contains("clockwise"), c.card == "9H") << c.what;
    }
}

TEST_F(MaumauGameTest, ALastCardEndsTheGameWithoutItsEffect) {
    for (std::string_view card : {"7H", "8H", "9H", "JH"}) {
        Table t{GameName::Mau};
        t.Open("BBBH",
               InPlay({StringArray{R(card)}, Refs({"2D"}), Refs({"3D"}), Refs({"4D"})}, Refs({"5H"}), 0));
        const auto end = t.RunUntilState(State::End);
        ASSERT_TRUE(end) << card;
        for (const char* key : {"sevens", "clockwise", "current"})
            EXPECT_FALSE(end->Contains(key)) << card << key;
        EXPECT_EQ(end->GetStringArray("Hand0"), StringArray{}) << card;
    }
}

TEST_F(MaumauGameTest, TheWinnerGainsOnePointAndOpensTheNextGameInTheSameDirection) {
    PropertyTable scenario =
        InPlay({Refs({"2D", "3D"}), Refs({"KH"}), Refs({"4D", "5D"}), Refs({"6D", "AS"})}, Refs({"5H"}), 1);
    scenario.Set("clockwise", false);
    Open("BBBH", scenario);
    const auto start = table.RunUntilState(State::Start);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->GetInt(Player::PropPoints(1)), 1);
    for (int seat : {0, 2, 3}) EXPECT_EQ(start->GetInt(Player::PropPoints(seat)), 0);
    EXPECT_EQ(start->GetStringArray("Deck")->size(), 52u);
    EXPECT_FALSE(start->Contains("current"));
    const auto shuffle = table.RunUntilState(State::Shuffle);
    ASSERT_TRUE(shuffle);
    EXPECT_EQ(table.RoomInt("current"), 1);
    EXPECT_EQ(table.Room().GetBool("clockwise"), false);
    EXPECT_EQ(table.SeatAt(1).Points, 1);
}

TEST_F(MaumauGameTest, AnEmptiedStockIsRebuiltFromTheBoardInReverseOrder) {
    // Board A, B, C under the top card D; the bot draws the last stock card.
    Open("BH",
         InPlay({Refs({"9H", "TH"}), Refs({"2D"})}, Refs({"2C", "3D", "4H", "5S"}), 0, 0, Refs({"KC"})));
    const auto taken = table.RunUntilState(State::Taken);
    ASSERT_TRUE(taken);
    const auto play = table.RunUntilState(State::Play);
    ASSERT_TRUE(play);
    EXPECT_EQ(play->GetStringArray("Hand0"), Refs({"9H", "TH", "KC"}));
    EXPECT_EQ(play->GetStringArray("Deck"), Refs({"4H", "3D", "2C"}));
    EXPECT_EQ(play->GetStringArray("Board"), Refs({"5S"}));
}

TEST_F(MaumauGameTest, APenaltyAsLargeAsTheStockFirstTurnsTheBoard) {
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
    EXPECT_EQ(penalty->GetInt("sevens"), 0);
    // Nothing fits the seven and nothing is left to draw: both players pass until a card fits.
    const auto passed = table.RunUntilState(State::Passed);
    ASSERT_TRUE(passed);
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
        EXPECT_EQ(play->GetBool("taken"), true);
        EXPECT_EQ(t.RoomInt("sevens"), 0);
        EXPECT_EQ(t.RoomInt("current"), 0);
    }
}

TEST_F(MaumauGameTest, TheBotNamesTheSuitItHoldsMostOf) {
    // Only the jack fits the Three of Diamonds; Spades and Hearts tie, the first Spade comes first.
    Open("BH", InPlay({Refs({"JS", "2H", "5H", "9S"}), Refs({"2C"})}, Refs({"3D"})));
    const auto jack = table.RunUntilState(State::DroppedJack);
    ASSERT_TRUE(jack);
    EXPECT_EQ(jack->GetString("dropCard"), R("JS"));
    EXPECT_EQ(jack->GetInt("jackSuit"), static_cast<int>(CardSuit::Spade));
    ASSERT_TRUE(table.RunUntilState(State::Play));
    table.Settle();
    EXPECT_TRUE(table.game->SuitImage.ActiveSelf());
    EXPECT_EQ(table.game->SuitImage.Sprite(), Picker().SpadeSprite);
    EXPECT_EQ(table.game->ChosenSuit, CardSuit::Spade);
}

TEST_F(MaumauGameTest, TheHumanIsOfferedTheAcceptableCardsAndTheRestIsGrey) {
    Open("HB", InPlay({Refs({"5H", "9C", "JD", "2S"}), Refs({"2D"})}, Refs({"5S"})));
    table.Settle();
    auto& game = *table.game;
    EXPECT_TRUE(game.AltActionButton.ActiveSelf());
    EXPECT_TRUE(game.Timer.Running());
    EXPECT_EQ(table.CardOf("9C").Color(), Color::Grey());
    for (auto name : {"5H", "JD", "2S"}) {
        EXPECT_NE(table.CardOf(name).GetBehaviour<Clickable>(), nullptr) << name;
        EXPECT_NE(table.CardOf(name).GetBehaviour<Draggable>(), nullptr) << name;
        EXPECT_EQ(table.CardOf(name).Color(), Color::White()) << name;
    }
    EXPECT_EQ(table.CardOf("9C").GetBehaviour<Clickable>(), nullptr);
    table.devices[0].With([&] { Pointer::Click(table.CardOf("5H")); });
    const auto dropped = table.RunUntilState(State::Dropped);
    ASSERT_TRUE(dropped);
    EXPECT_EQ(dropped->GetString("dropCard"), R("5H"));
    EXPECT_EQ(dropped->GetInt("step"), 1);
    EXPECT_EQ(table.CardOf("9C").Color(), Color::White());
    EXPECT_FALSE(game.AltActionButton.ActiveSelf());
    EXPECT_FALSE(game.Timer.Running());
    EXPECT_EQ(table.CardOf("2S").GetBehaviour<Clickable>(), nullptr);
}

TEST_F(MaumauGameTest, TheHumansExtraActionDrawsOnceAndThenPasses) {
    Open("HB", InPlay({Refs({"5H", "9C"}), Refs({"2D"})}, Refs({"5S"}), 0, 0, Refs({"KC", "QC"})));
    table.Settle();
    table.devices[0].With([&] { table.game->AltActionButton.Click(); });
    ASSERT_TRUE(table.RunUntilState(State::Taken));
    ASSERT_TRUE(table.RunUntilState(State::Play));
    table.Settle();
    ASSERT_TRUE(table.game->AltActionButton.ActiveSelf()) << "the five still fits";
    table.devices[0].With([&] { table.game->AltActionButton.Click(); });
    const auto passed = table.RunUntilState(State::Passed);
    ASSERT_TRUE(passed);
    EXPECT_EQ(passed->GetBool("taken"), false);
    EXPECT_EQ(table.RoomStack("Hand0"), Refs({"5H", "9C", "KC"}));
}

TEST_F(MaumauGameTest, AHumanWithoutAnAcceptableCardIsDrawnForAndPassedForAfterTheBotTime) {
    Open("HB", InPlay({Refs({"5H", "9C"}), Refs({"2D"})}, Refs({"KS"}), 0, 0, Refs({"3D", "4D"})));
    const double botTime = table.devices[0].With([] { return Rum::BotTime(); });
    ASSERT_EQ(botTime, 0.5);
    const auto taken = table.RunUntilState(State::Taken);
    ASSERT_TRUE(taken);
    const double drawnAt = table.foundAt;
    EXPECT_GE(drawnAt - opened, botTime - TableDevices::Frame);
    EXPECT_FALSE(table.game->AltActionButton.ActiveSelf()) << "nothing is offered";
    const auto passed = table.RunUntilState(State::Passed);
    ASSERT_TRUE(passed);
    EXPECT_GE(table.foundAt - drawnAt, botTime);
    EXPECT_EQ(table.RoomStack("Hand0"), Refs({"5H", "9C", "3D"}));
}

TEST_F(MaumauGameTest, ATimeoutPlaysTheLastAcceptableCardAndAJackWaitsForItsSuit) {
    Open("HB", InPlay({Refs({"JD", "5H", "9C", "JC"}), Refs({"2D"})}, Refs({"5S"})));
    table.Settle();
    // Nothing happens for the turn time; then the last acceptable card, the Jack of Clubs, is played.
    table.Run(table.game->TurnTime + 0.5);
    SuitDialog& picker = Picker();
    ASSERT_TRUE(picker.ActiveSelf());
    EXPECT_FALSE(table.game->Timer.Running());
    EXPECT_EQ(table.RoomInt("state"), static_cast<int>(State::Play));
    table.Run(60);
    ASSERT_TRUE(picker.ActiveSelf()) << "the picker waits without a time limit";
    table.devices[0].With([&] { picker.HeartButton.Click(); });
    const auto jack = table.RunUntilState(State::DroppedJack);
    ASSERT_TRUE(jack);
    EXPECT_EQ(jack->GetString("dropCard"), R("JC"));
    EXPECT_EQ(jack->GetInt("jackSuit"), static_cast<int>(CardSuit::Heart));
    EXPECT_FALSE(picker.ActiveSelf());
}

TEST_F(MaumauGameTest, FacingAChainTheHumanMayDropOnlyASevenOrAcceptThePenalty) {
    Open("HB", InPlay({Refs({"7C", "JH", "2H"}), Refs({"2D"})}, Refs({"7H"}), 0, 1));
    table.Settle();
    EXPECT_NE(table.CardOf("7C").GetBehaviour<Clickable>(), nullptr);
    EXPECT_EQ(table.CardOf("JH").Color(), Color::Grey());
    EXPECT_EQ(table.CardOf("2H").Color(), Color::Grey());
    table.devices[0].With([&] { table.game->AltActionButton.Click(); });
    ASSERT_TRUE(table.RunUntilState(State::Surrended));
}

TEST_F(MaumauGameTest, AloneWithBotsTheHumanWithoutASevenDrawsThePenaltyAtOnce) {
    Open("HB", InPlay({Refs({"JH", "2H"}), Refs({"2D"})}, Refs({"7H"}), 0, 1));
    ASSERT_TRUE(table.RunUntilState(State::Surrended));
    EXPECT_LT(table.foundAt - opened, 0.1);
}

TEST_F(MaumauGameTest, AStateValueOutsideTheTableIsIgnored) {
    Open("HB", InPlay({Refs({"5H"}), Refs({"2D"})}, Refs({"5S"})));
    table.Settle();
    table.devices[0].With([&] {
        for (int value : {9, 12, -1}) {
            EXPECT_NO_THROW(table.game->OnRoomPropertiesChanged({{"state", value}}));
            EXPECT_FALSE(table.game->HasQueuedStates()) << value;
        }
    });
}

}  // namespace
}  // namespace cardroom::test
