// The turn both shedding games share, run on one offline device for Crazy Eights and for Mau-Mau: the
// opening, the drops and what they do to the turn, the draws and the stock rebuilt from the board, the end
// of a game, the turns of the human and the bots, and a state value outside the table. Where the games'
// rules differ, each game's row of expectations says how.
#include <gtest/gtest.h>

#include <bit>

#include <optional>
#include <string>
#include <vector>

#include "Cards/Clickable.h"
#include "Cards/Draggable.h"
#include "Cards/Pointer.h"
#include "Games/CrazyEights/Game.h"
#include "Games/Maumau/Game.h"
#include "SheddingTable.h"
#include "UI/SuitDialog.h"

namespace cardroom::test {
namespace {

// A drop of the player on turn and where the turn goes: in `seats`, the player at `current` drops `card`;
// `clockwise` is the room's direction of play afterwards, where the game has one.
struct DropCase {
    const char* what;
    std::string_view seats;
    int current;
    std::string_view card;
    int next;
    std::optional<bool> clockwise;
};

// A bot's draw from the stock `stock` with the board 2C 3D 4H 5S under its hand 9H TH; `held` is what every
// seat knows it drew, from a stock rebuilt from the open board.
struct DrawCase {
    StringArray stock;
    StringArray hand, deck, board, held;
};

std::vector<CardId> Ids(const StringArray& refs) {
    std::vector<CardId> ids;
    for (const std::string& ref : refs) ids.push_back(CardReference::Parse(ref));
    return ids;
}

// What is made for a human without an acceptable card (5H 9C on KS, the stock 3D 4D 2S TC): the states in
// turn, his hand after the last of them, and whether he is offered a card then.
struct NoChoice {
    std::vector<int> states;
    StringArray hand;
    bool offered;
};

template <class TGame>
struct Family;

template <>
struct Family<CrazyEights::Game> {
    using Props = CrazyEights::Props;
    using State = CrazyEights::State;
    static constexpr GameName Name = GameName::Cre;
    static constexpr char Wild = '8';
    static constexpr bool OutsideThrows = true;
    static constexpr int Outside[] = {8, 9, -1};

    static std::vector<DropCase> Drops() {
        return {{"a seven is a plain card", "BBBH", 1, "7H", 2, std::nullopt},
                {"a nine is a plain card", "BBBH", 1, "9H", 2, std::nullopt},
                {"a jack is a plain card", "BBBH", 1, "JH", 2, std::nullopt},
                {"an eight names a suit and passes the turn on", "BBBH", 1, "8H", 2, std::nullopt},
                {"two seats", "BH", 0, "KH", 1, std::nullopt}};
    }
    // The oldest board card is drawn first; a stock that the draw empties stays empty until the next draw.
    static std::vector<DrawCase> Draws() {
        return {{{}, Refs({"9H", "TH", "2C"}), Refs({"3D", "4H"}), Refs({"5S"}), Refs({"2C"})},
                {Refs({"KC"}), Refs({"9H", "TH", "KC"}), {}, Refs({"2C", "3D", "4H", "5S"}), {}}};
    }
    // He draws until a card fits, and is then offered it.
    static NoChoice Unplayable() {
        const int taken = static_cast<int>(State::Taken);
        return {{taken, taken, taken}, Refs({"5H", "9C", "3D", "4D", "2S"}), true};
    }
};

template <>
struct Family<Maumau::Game> {
    using Props = Maumau::Props;
    using State = Maumau::State;
    static constexpr GameName Name = GameName::Mau;
    static constexpr char Wild = 'J';
    static constexpr bool OutsideThrows = false;
    static constexpr int Outside[] = {9, 12, -1};

    static std::vector<DropCase> Drops() {
        return {{"an eight in four seats", "BBBH", 1, "8H", 3, true},
                {"an eight in two seats", "BH", 0, "8H", 0, true},
                {"a nine in four seats", "BBBH", 1, "9H", 0, false},
                {"a nine in two seats", "BH", 0, "9H", 1, false},
                {"a plain card in four seats", "BBBH", 1, "KH", 2, true},
                {"a jack names a suit and passes the turn on", "BBBH", 1, "JH", 2, true}};
    }
    // The card under the board's top card is drawn first, and a stock that the draw empties is rebuilt at
    // once.
    static std::vector<DrawCase> Draws() {
        return {{{}, Refs({"9H", "TH", "4H"}), Refs({"3D", "2C"}), Refs({"5S"}), Refs({"4H"})},
                {Refs({"KC"}), Refs({"9H", "TH", "KC"}), Refs({"4H", "3D", "2C"}), Refs({"5S"}), {}}};
    }
    // He draws once and then passes.
    static NoChoice Unplayable() {
        return {{static_cast<int>(State::Taken), static_cast<int>(State::Passed)},
                Refs({"5H", "9C", "3D"}),
                false};
    }
};

template <class TGame>
class SheddingGameTest : public ::testing::Test {
protected:
    using Game = Family<TGame>;
    using State = typename Game::State;
    using Table = SheddingTable<TGame, typename Game::Props>;

    // The card by its short name, with 'W' as the first letter for this game's wild rank ("WS").
    static std::string Card(std::string_view name) {
        std::string named(name);
        if (named[0] == 'W') named[0] = Game::Wild;
        return R(named);
    }
    static StringArray Cards(std::initializer_list<std::string_view> names) {
        StringArray refs;
        for (auto name : names) refs.push_back(Card(name));
        return refs;
    }

    static PropertyTable InPlay(const std::vector<StringArray>& hands, const StringArray& board,
                                int current = 0, std::optional<StringArray> stock = std::nullopt) {
        PropertyTable props = Table::MidGame(hands, board, std::move(stock));
        props.Set("state", static_cast<int>(State::Play));
        props.Set("current", current);
        return props;
    }

    static int Value(State state) { return static_cast<int>(state); }
    static State DroppedWild() { return TGame::DroppedWild; }

    void Open(std::string_view seats, const PropertyTable& scenario) {
        table.Open(seats, scenario);
        opened = table.devices[0].Now();
    }

    static SuitDialog& Picker(Table& t) {
        return *t.devices[0].With([] { return SuitDialog::Instance(); });
    }

    Table table{Game::Name};
    double opened = 0;
};

using Games = ::testing::Types<CrazyEights::Game, Maumau::Game>;
TYPED_TEST_SUITE(SheddingGameTest, Games);

TYPED_TEST(SheddingGameTest, OpeningWildCardsGoToThePlayerOnTurnWhoIsDealtUpToFiveCards) {
    using T = TestFixture;
    struct Case {
        const char* what;
        StringArray front;
        int current;
        StringArray hand;  // of the player on turn
        StringArray board;
    };
    const Case cases[] = {
        {"no wild card", T::Cards({"5H", "2C", "3C", "4C", "5C", "6C"}), 0,
         T::Cards({"2C", "3C", "4C", "5C", "6C"}), T::Cards({"5H"})},
        {"one wild card", T::Cards({"WS", "9C", "2C", "3C", "4C", "5C"}), 0,
         T::Cards({"WS", "2C", "3C", "4C", "5C"}), T::Cards({"9C"})},
        {"two wild cards, seat 1 on turn", T::Cards({"WC", "WD", "TH", "2C", "3C", "4C"}), 1,
         T::Cards({"WC", "WD", "2C", "3C", "4C"}), T::Cards({"TH"})},
    };
    for (const auto& c : cases) {
        typename T::Table t{T::Game::Name};
        PropertyTable scenario{{"state", T::Value(T::State::Shuffle)},
                               {"seed", 4242},
                               {"current", c.current},
                               {"Deck", T::Table::DeckShuffledTo(4242, c.front)}};
        t.Open("HB", scenario);
        const auto play = t.RunUntilState(T::State::Play);
        ASSERT_TRUE(play) << c.what;
        EXPECT_EQ(play->GetStringArray("Hand" + std::to_string(c.current)), c.hand) << c.what;
        EXPECT_EQ(t.RoomStack("Board"), c.board) << c.what;
        EXPECT_EQ(play->GetStringArray("Hand" + std::to_string(1 - c.current))->size(), 5u) << c.what;
        EXPECT_EQ(play->GetStringArray("Deck")->size(), 52u - 11u) << c.what;
    }
}

TYPED_TEST(SheddingGameTest, ADroppedCardPassesTheTurnOnAsTheGameSays) {
    using T = TestFixture;
    for (const DropCase& c : T::Game::Drops()) {
        typename T::Table t{T::Game::Name};
        std::vector<StringArray> hands;
        for (char rank : c.seats.size() == 2 ? std::string("23") : std::string("2346"))
            hands.push_back(StringArray{R(std::string{rank, 'D'}), R(std::string{rank, 'S'})});
        hands[static_cast<std::size_t>(c.current)] = StringArray{R(c.card), R("2C")};
        t.Open(c.seats, T::InPlay(hands, Refs({"5H"}), c.current));
        const bool wild = c.card[0] == T::Game::Wild;
        const auto dropped = t.RunUntilState(wild ? T::DroppedWild() : T::State::Dropped);
        ASSERT_TRUE(dropped) << c.what;
        EXPECT_EQ(dropped->GetString("dropCard"), R(c.card)) << c.what;
        const auto next = t.RunUntilState(T::State::Play);
        ASSERT_TRUE(next) << c.what;
        EXPECT_EQ(next->GetInt("current"), c.next) << c.what;
        EXPECT_EQ(t.Room().GetBool("clockwise"), c.clockwise) << c.what;
        EXPECT_EQ(next->Contains("clockwise"), c.clockwise == std::optional(false)) << c.what;
    }
}

TYPED_TEST(SheddingGameTest, ADrawRebuildsAnEmptyStockFromTheBoardUnderItsTopCardWithoutShuffling) {
    using T = TestFixture;
    for (const DrawCase& c : T::Game::Draws()) {
        typename T::Table t{T::Game::Name};
        t.Open("BH",
               T::InPlay({Refs({"9H", "TH"}), Refs({"2D"})}, Refs({"2C", "3D", "4H", "5S"}), 0, c.stock));
        ASSERT_TRUE(t.RunUntilState(T::State::Taken)) << c.stock.size();
        ASSERT_TRUE(t.RunUntilState(T::State::Play)) << c.stock.size();
        EXPECT_EQ(t.RoomStack("Hand0"), c.hand) << c.stock.size();
        EXPECT_EQ(t.RoomStack("Deck"), c.deck) << c.stock.size();
        EXPECT_EQ(t.RoomStack("Board"), c.board) << c.stock.size();
        // The record follows the rebuilt stock from the open board alone.
        EXPECT_EQ(t.game->OpenPlay.KnownStock(), Ids(c.deck)) << c.stock.size();
        ASSERT_FALSE(t.game->OpenPlay.Seats().empty()) << c.stock.size();
        EXPECT_EQ(t.game->OpenPlay.Seats()[0].Held(), Ids(c.held)) << c.stock.size();
    }
}

// What every device records of each hand, its order included, adds up to the hand the room holds: a card
// for every one dealt or drawn, less those played, and every card seen going in face up still there.
TYPED_TEST(SheddingGameTest, TheRecordOfEachHandFollowsEveryCardInAndOutOfIt) {
    using T = TestFixture;
    using Kind = Strong::HandEvent::Kind;
    auto& t = this->table;
    t.Open("BBBB", {{"state", T::Value(T::State::Shuffle)}, {"seed", 977}});
    for (int turn = 0; turn < 60; ++turn) {
        ASSERT_TRUE(t.RunUntilState(T::State::Play)) << turn;
        t.Settle();
        const auto& seats = t.game->OpenPlay.Seats();
        ASSERT_EQ(seats.size(), 4u) << turn;
        for (std::size_t seat = 0; seat < 4; ++seat) {
            std::vector<CardId> hand;
            for (const auto& ref : t.RoomStack("Hand" + std::to_string(seat)))
                hand.push_back(CardReference::Parse(ref));
            std::vector<CardId> seen;
            std::size_t held = 0;
            for (const Strong::HandEvent& event : seats[seat].Events) {
                if (event.What == Kind::Received) {
                    ++held;
                    if (event.Known) seen.push_back(event.Card);
                } else if (event.What == Kind::Played) {
                    ASSERT_GT(held, 0u) << turn << " seat " << seat;
                    --held;
                    std::erase(seen, event.Card);
                }
            }
            EXPECT_EQ(held, hand.size()) << turn << " seat " << seat;
            for (CardId card : seen)
                EXPECT_NE(std::find(hand.begin(), hand.end(), card), hand.end()) << turn << " seat " << seat;
        }
    }
}

TYPED_TEST(SheddingGameTest, WithNothingLeftToDrawTheTurnPasses) {
    using T = TestFixture;
    this->Open("BH", T::InPlay({Refs({"9H", "TH"}), Refs({"2D"})}, Refs({"5S"}), 0, StringArray{}));
    ASSERT_TRUE(this->table.RunUntilState(T::State::Passed));
    const auto next = this->table.RunUntilState(T::State::Play);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->GetInt("current"), 1);
    EXPECT_EQ(this->table.RoomStack("Hand0"), Refs({"9H", "TH"}));
}

TYPED_TEST(SheddingGameTest, TheBotDropsAWildCardOnlyWhenNothingElseFitsAndNamesItsMostFrequentSuit) {
    using T = TestFixture;
    struct Case {
        StringArray hand;
        std::string_view board;
        std::string_view dropped;
        std::optional<CardSuit> named;
    };
    const Case cases[] = {
        {T::Cards({"WD", "7C"}), "5C", "7C", std::nullopt},
        {T::Cards({"KH", "WS", "2H", "9S", "WD"}), "5C", "WS", CardSuit::Heart},
        {T::Cards({"WS", "2H", "5H", "9S"}), "3D", "WS", CardSuit::Spade},
    };
    for (const auto& c : cases) {
        typename T::Table t{T::Game::Name};
        t.Open("BH", T::InPlay({c.hand, Refs({"2C"})}, StringArray{R(c.board)}));
        const auto drop = t.RunUntilState(c.named ? T::DroppedWild() : T::State::Dropped);
        ASSERT_TRUE(drop) << c.dropped;
        EXPECT_EQ(drop->GetString("dropCard"), T::Card(c.dropped));
        if (!c.named) continue;
        // Every device records what would have gone beside it: the clubs (or diamonds), the other fives (or
        // threes) and the wild cards, the 15 that are not wild before those.
        ASSERT_TRUE(t.RunUntilState(T::State::Play));
        const auto& events = t.game->OpenPlay.Seats().at(0).Events;
        ASSERT_FALSE(events.empty()) << c.dropped;
        const Strong::HandEvent& played = events.back();
        EXPECT_EQ(played.What, Strong::HandEvent::Kind::Played) << c.dropped;
        EXPECT_EQ(CardReference::Serialize(played.Card), T::Card(c.dropped));
        EXPECT_EQ(std::popcount(played.Acceptable), 19) << c.dropped;
        EXPECT_EQ(std::popcount(played.Preferred), 15) << c.dropped;
        for (CardSuit suit : AllSuits)
            EXPECT_EQ(played.Preferred & Strong::CardBit({suit, TypeParam::Rules::Wild}), 0u) << c.dropped;
        EXPECT_EQ(t.game->OpenPlay.Seats().at(0).NamedSuit, static_cast<int>(*c.named)) << c.dropped;
        EXPECT_EQ(drop->GetInt(TypeParam::PropChosenSuit), static_cast<int>(*c.named));
        t.Settle();
        SuitDialog& picker = T::Picker(t);
        EXPECT_TRUE(t.game->SuitImage.ActiveSelf()) << c.dropped;
        EXPECT_EQ(t.game->SuitImage.Sprite(), picker.SpriteOf(*c.named)) << c.dropped;
        EXPECT_EQ(t.game->ChosenSuit, *c.named) << c.dropped;
    }
}

TYPED_TEST(SheddingGameTest, TheWinnerGainsOnePointAndIsOnTurnInTheNextGame) {
    using T = TestFixture;
    auto& t = this->table;
    this->Open("BBBH", T::InPlay({Refs({"2D", "3D"}), Refs({"KH"}), Refs({"4D", "5D"}), Refs({"6D", "AS"})},
                                 Refs({"5H"}), 1));
    const auto start = t.RunUntilState(T::State::Start);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->GetInt(Player::PropPoints(1)), 1);
    for (int seat : {0, 2, 3}) EXPECT_EQ(start->GetInt(Player::PropPoints(seat)), 0) << seat;
    EXPECT_EQ(start->GetStringArray("Deck")->size(), 52u);
    EXPECT_FALSE(start->Contains("current"));
    // Every seat has a row of its own: its point of this game and its total.
    const ResultPanel& result = t.game->Result;
    ASSERT_TRUE(result.ActiveSelf());
    EXPECT_EQ(result.TitleText.Value(), "Winner: " + t.SeatAt(1).Username);
    for (int seat = 0; seat < 4; ++seat) {
        EXPECT_EQ(result.Rows[seat].Names.Value(), t.SeatAt(seat).Username) << seat;
        EXPECT_EQ(result.Rows[seat].Points.Value(), seat == 1 ? "+1" : "0") << seat;
        EXPECT_EQ(result.Rows[seat].Total.Value(), seat == 1 ? "1" : "0") << seat;
    }
    ASSERT_TRUE(t.RunUntilState(T::State::Shuffle));
    EXPECT_EQ(t.RoomInt("current"), 1);
    EXPECT_EQ(t.SeatAt(1).Points, 1);
    const auto play = t.RunUntilState(T::State::Play);
    ASSERT_TRUE(play);
    EXPECT_EQ(play->GetStringArray("Hand1")->size(), 5u);
}

TYPED_TEST(SheddingGameTest, TheHumanIsOfferedTheAcceptableCardsAndTheRestIsGrey) {
    using T = TestFixture;
    auto& t = this->table;
    this->Open("HB", T::InPlay({T::Cards({"5H", "9C", "WD", "2S"}), Refs({"2D"})}, Refs({"5S"})));
    t.Settle();
    auto& game = *t.game;
    EXPECT_TRUE(game.AltActionButton.ActiveSelf());
    EXPECT_TRUE(game.Timer.Running());
    EXPECT_EQ(t.CardOf("9C").Color(), Color::Grey());
    for (const auto& ref : T::Cards({"5H", "WD", "2S"})) {
        Card& card = *t.devices[0].With([&] { return game.GetCard(ref); });
        EXPECT_NE(card.template GetBehaviour<Clickable>(), nullptr) << ref;
        EXPECT_NE(card.template GetBehaviour<Draggable>(), nullptr) << ref;
        EXPECT_EQ(card.Color(), Color::White()) << ref;
    }
    EXPECT_EQ(t.CardOf("9C").template GetBehaviour<Clickable>(), nullptr);
    t.devices[0].With([&] { Pointer::Click(t.CardOf("5H")); });
    const auto dropped = t.RunUntilState(T::State::Dropped);
    ASSERT_TRUE(dropped);
    EXPECT_EQ(dropped->GetString("dropCard"), R("5H"));
    EXPECT_EQ(dropped->GetInt("step"), 1);
    EXPECT_EQ(t.CardOf("9C").Color(), Color::White());
    EXPECT_FALSE(game.AltActionButton.ActiveSelf());
    EXPECT_FALSE(game.Timer.Running());
    EXPECT_EQ(t.CardOf("2S").template GetBehaviour<Clickable>(), nullptr);
}

TYPED_TEST(SheddingGameTest, AHumanWithoutAnAcceptableCardHasHisDrawsMadeForHimAfterTheBotTime) {
    using T = TestFixture;
    auto& t = this->table;
    const NoChoice expected = T::Game::Unplayable();
    this->Open(
        "HB", T::InPlay({Refs({"5H", "9C"}), Refs({"2D"})}, Refs({"KS"}), 0, Refs({"3D", "4D", "2S", "TC"})));
    const double botTime = t.devices[0].With([] { return Rum::BotTime(); });
    ASSERT_EQ(botTime, 0.5);
    double last = this->opened - TableDevices::Frame;
    for (int state : expected.states) {
        ASSERT_TRUE(t.RunUntilState(static_cast<typename T::State>(state))) << state;
        EXPECT_GE(t.foundAt - last, botTime) << state;
        EXPECT_FALSE(t.game->AltActionButton.ActiveSelf()) << "nothing is offered";
        last = t.foundAt;
    }
    ASSERT_TRUE(t.RunUntilState(T::State::Play));
    EXPECT_EQ(t.RoomStack("Hand0"), expected.hand);
    t.Settle();
    EXPECT_EQ(t.game->AltActionButton.ActiveSelf(), expected.offered);
    if (!expected.offered) return;
    t.Run(botTime * 4);
    EXPECT_EQ(t.RoomInt("state"), T::Value(T::State::Play)) << "the fitting card is offered, not played";
}

TYPED_TEST(SheddingGameTest, ATimeoutPlaysTheLastAcceptableCardAndAPickerLeftStandingNamesTheSuitHeldMost) {
    using T = TestFixture;
    struct Case {
        StringArray hand;
        std::string_view played;
    };
    const Case cases[] = {
        {T::Cards({"5H", "9C", "KS", "4D"}), "KS"},
        {T::Cards({"WD", "5H", "9C", "WC"}), "WC"},
    };
    for (const auto& c : cases) {
        typename T::Table t{T::Game::Name};
        t.Open("HB", T::InPlay({c.hand, Refs({"2D"})}, Refs({"5S"})));
        const double start = t.devices[0].Now();
        t.Settle();
        if (c.played[0] != 'W') {
            const auto dropped = t.RunUntilState(T::State::Dropped, t.game->TurnTime + 1.0);
            ASSERT_TRUE(dropped) << c.played;
            EXPECT_EQ(dropped->GetString("dropCard"), T::Card(c.played));
            EXPECT_GE(t.foundAt - start, t.game->TurnTime);
            continue;
        }
        // Nothing happens for the turn time; then the last acceptable card, a wild one, is played and the
        // picker gets a turn's time of its own.
        t.Run(t.game->TurnTime + 0.5);
        SuitDialog& picker = T::Picker(t);
        ASSERT_TRUE(picker.ActiveSelf());
        EXPECT_TRUE(t.game->Timer.Running());
        EXPECT_EQ(t.RoomInt("state"), T::Value(T::State::Play));
        // Left standing, it names what the computer player would: Clubs, two of the hand's four cards.
        const auto wild = t.RunUntilState(T::DroppedWild(), t.game->TurnTime + 1.0);
        ASSERT_TRUE(wild) << "the table does not wait for ever";
        EXPECT_GE(t.foundAt - start, 2 * t.game->TurnTime);
        EXPECT_EQ(wild->GetString("dropCard"), T::Card(c.played));
        EXPECT_EQ(wild->GetInt(TypeParam::PropChosenSuit), static_cast<int>(CardSuit::Club));
        EXPECT_FALSE(picker.ActiveSelf());
        EXPECT_FALSE(t.game->Timer.Running());
    }
}

TYPED_TEST(SheddingGameTest, AHumansLastWildCardStillNamesASuitBeforeTheGameEnds) {
    using T = TestFixture;
    auto& t = this->table;
    this->Open("HB", T::InPlay({T::Cards({"WC"}), Refs({"2D"})}, Refs({"5H"})));
    t.Settle();
    t.devices[0].With([&] { Pointer::Click(*t.game->GetCard(T::Card("WC"))); });
    SuitDialog& picker = T::Picker(t);
    ASSERT_TRUE(picker.ActiveSelf());
    t.Run(t.game->TurnTime - 0.5);
    EXPECT_EQ(t.RoomInt("state"), T::Value(T::State::Play)) << "the picker's time is not up yet";
    t.devices[0].With([&] { picker.DiamondButton.Click(); });
    const auto wild = t.RunUntilState(T::DroppedWild());
    ASSERT_TRUE(wild);
    EXPECT_EQ(wild->GetInt(TypeParam::PropChosenSuit), static_cast<int>(CardSuit::Diamond));
    const auto end = t.RunUntilState(T::State::End);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->GetStringArray("Hand0"), StringArray{});
    for (const char* key : {"current", "sevens", "clockwise"}) EXPECT_FALSE(end->Contains(key)) << key;
}

TYPED_TEST(SheddingGameTest, AStateValueOutsideTheTableQueuesNothingAndADropWithoutACardIsRefused) {
    using T = TestFixture;
    auto& t = this->table;
    this->Open("HB", T::InPlay({Refs({"5H"}), Refs({"2D"})}, Refs({"5S"})));
    t.Settle();
    t.devices[0].With([&] {
        for (int value : T::Game::Outside) {
            // Crazy Eights calls it an error, Mau-Mau ignores it.
            if (T::Game::OutsideThrows)
                EXPECT_THROW(t.game->OnRoomPropertiesChanged({{"state", value}}), std::out_of_range) << value;
            else
                EXPECT_NO_THROW(t.game->OnRoomPropertiesChanged({{"state", value}})) << value;
            EXPECT_FALSE(t.game->HasQueuedStates()) << value;
        }
        const PropertyTable noCard{{"state", T::Value(T::State::Dropped)}, {"dropCard", "9-9"}};
        EXPECT_THROW(t.game->OnRoomPropertiesChanged(noCard), std::invalid_argument);
        EXPECT_FALSE(t.game->HasQueuedStates());
    });
}

}  // namespace
}  // namespace cardroom::test
