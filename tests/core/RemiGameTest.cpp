// Remi's states on the simulated clock: the deal, the turns of humans and computer players, the refill of
// the deck, and the tables on which nothing can be taken; whole games and crafted positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "Cards/Card.h"
#include "Cards/Clickable.h"
#include "Cards/Draggable.h"
#include "Cards/Droppable.h"
#include "Cards/Pointer.h"
#include "Extensions/ListExtensions.h"
#include "Games/Remi/States/Take.h"
#include "Platform/Log.h"
#include "RemiTable.h"
#include "Utils/SubtractiveRandom.h"

namespace cardroom::test {
namespace {

using Remi::Game;
using Remi::State;

StringArray Slice(const StringArray& cards, std::size_t from, std::size_t count) {
    return StringArray(cards.begin() + static_cast<std::ptrdiff_t>(from),
                       cards.begin() + static_cast<std::ptrdiff_t>(from + count));
}

std::optional<PropertyTable> Last(const StateRecorder& recorder, State state) {
    auto found = recorder.States(state);
    if (found.empty()) return std::nullopt;
    return found.back();
}

// ---- The deal

struct DealCase {
    int seats;
    int current;
    std::size_t hand;
    std::size_t deck;
};

TEST(RemiDeal, EachHandGetsItsCardsFromThePlayerOnTurnWhoGetsOneMoreAndOneCardOpensTheBoard) {
    for (const DealCase c :
         {DealCase{2, 0, 10, 30}, DealCase{2, 1, 10, 30}, DealCase{4, 0, 7, 22}, DealCase{4, 2, 7, 22}}) {
        SCOPED_TRACE(testing::Message() << c.seats << " seats, seat " << c.current << " on turn");
        RemiTable table;
        table.AddScreen(table.Add("human"));
        std::vector<int> bots;
        for (int seat = 1; seat < c.seats; ++seat) bots.push_back(seat);
        ASSERT_TRUE(table.Start(c.seats, table.RemiProps(c.seats, bots, {{"current", c.current}})));
        ASSERT_TRUE(table.RunUntil([&] { return table.RecorderOf(0).Count(State::Take) > 0; }, 10));

        // The deal is the shuffled deck cut in order: the hands from the player on turn going right, his
        // extra card, the board's card, and the rest stays in the deck.
        const auto seed = table.RecorderOf(0).States(State::Shuffle).front().GetInt("seed");
        ASSERT_TRUE(seed);
        StringArray shuffled = Remi::Props::GetSerializedDeck();
        SubtractiveRandom random(*seed);
        ListExtensions::Shuffle(shuffled, random);
        const PropertyTable deal = table.RecorderOf(0).States(State::Take).front();
        std::size_t at = 0;
        for (int i = 0; i < c.seats; ++i) {
            const int seat = (c.current + i) % c.seats;
            StringArray expected = Slice(shuffled, at, c.hand);
            at += c.hand;
            if (seat == c.current) expected.push_back(shuffled[c.hand * static_cast<std::size_t>(c.seats)]);
            EXPECT_EQ(deal.GetStringArray("Hand" + std::to_string(seat)), expected) << "seat " << seat;
        }
        at += 1;
        EXPECT_EQ(deal.GetStringArray("Board"), Slice(shuffled, at, 1));
        EXPECT_EQ(deal.GetStringArray("Deck"), Slice(shuffled, at + 1, c.deck));
        EXPECT_FALSE(deal.Contains("current")) << "the player on turn after the deal is the one before it";
        EXPECT_EQ(table.GameOf(0).Disagreements(), 0);

        // Every device lays the cards out as the room has them: the deck's last card drawn on top.
        table.Run(30);
        const CardStack& deck = *table.GameOf(0).Deck;
        ASSERT_FALSE(deck.Cards.empty());
        EXPECT_EQ(deck.Children(), std::vector<SceneObject*>(deck.Cards.begin(), deck.Cards.end()));
    }
}

TEST(RemiDeal, TheTurnTimeIsSixSecondsAtNormalSpeedAndFourWhenFast) {
    for (const auto& [speed, seconds] : {std::pair{0, 6}, std::pair{1, 4}}) {
        RemiTable table;
        table.AddScreen(table.Add("human"));
        ASSERT_TRUE(table.Start(2, table.RemiProps(2, {1}, {}, speed)));
        EXPECT_EQ(table.GameOf(0).TurnTime, seconds) << speed;
    }
}

// ---- The human's turn

// This device's human in seat 0 against a computer player, on turn with the deck and the board crafted.
class RemiHumanTurn {
public:
    RemiHumanTurn(std::map<std::string, StringArray> stacks, const std::string& rest = "Hand1",
                  std::int32_t speed = 0) {
        table.AddScreen(table.Add("human"));
        ok = table.Start(2,
                         table.RemiProps(2, {1}, RemiTable::Position(State::Take, 0, stacks, rest), speed)) &&
             table.RunUntil([&] { return Game().HumanTurn() != nullptr; }, 5);
    }
    Remi::Game& Game() { return table.GameOf(0); }
    Card& C(const std::string& ref) {
        return *table.devices[0].With([&] { return Game().GetCard(ref); });
    }
    void Click(const std::string& ref) {
        table.devices[0].With([&] { Pointer::Click(C(ref)); });
    }
    // Drags the card and lets go over `target`.
    void Drag(const std::string& ref, SceneObject* target) {
        table.devices[0].With([&] {
            SceneObject* dragged = Pointer::BeginDrag(C(ref));
            ASSERT_NE(dragged, nullptr) << ref;
            Pointer::Drag(*dragged, {10, 10});
            Pointer::EndDrag(*dragged, target);
        });
    }
    // The card the human took, after a frame.
    std::optional<std::string> Took() {
        table.Step();
        auto took = Last(table.RecorderOf(0), State::Took);
        if (!took) return std::nullopt;
        return took->GetString(Game::PropTookCard);
    }
    StringArray Offered() {
        StringArray refs;
        if (Remi::Take* take = Game().HumanTurn())
            for (const Card* card : take->Offered()) refs.push_back(card->Name());
        return refs;
    }
    bool AffordancesGone() {
        for (const CardStack* stack : {Game().Deck, Game().Board})
            for (const Card* card : stack->Cards)
                if (card->GetBehaviour<Clickable>() || card->GetBehaviour<Draggable>()) return false;
        return !table.Me(0)->Hand->GetBehaviour<Droppable>() && !Game().AltActionButton.ActiveSelf() &&
               Game().AltActionButton.OnClick.Count() == 0 && !Game().Timer.Running();
    }

    RemiTable table;
    bool ok = false;
};

const StringArray Deck3{"0-0", "0-1", "0-2"};
const StringArray Board2{"1-0", "1-1"};

TEST(RemiHumanTurn, TheTopOfTheDeckAndTheTopOfTheBoardAreOfferedAndTheButtonAndTheTimerRun) {
    RemiHumanTurn turn({{"Deck", Deck3}, {"Board", Board2}, {"Hand0", {"3-0"}}});
    ASSERT_TRUE(turn.ok);
    EXPECT_EQ(turn.Offered(), (StringArray{"0-2", "1-1"}));
    for (const char* ref : {"0-2", "1-1"}) {
        EXPECT_NE(turn.C(ref).GetBehaviour<Draggable>(), nullptr) << ref;
        EXPECT_NE(turn.C(ref).GetBehaviour<Clickable>(), nullptr) << ref;
    }
    for (const char* ref : {"0-0", "0-1", "1-0", "3-0"}) {
        EXPECT_EQ(turn.C(ref).GetBehaviour<Draggable>(), nullptr) << ref;
        EXPECT_EQ(turn.C(ref).GetBehaviour<Clickable>(), nullptr) << ref;
    }
    EXPECT_NE(turn.table.Me(0)->Hand->GetBehaviour<Droppable>(), nullptr);
    EXPECT_TRUE(turn.Game().AltActionButton.ActiveSelf());
    EXPECT_TRUE(turn.Game().Timer.Running());
}

// A gesture of the human and the card it takes; none for a gesture that takes nothing.
struct Gesture {
    const char* name;
    std::function<void(RemiHumanTurn&)> make;
    std::optional<std::string> takes;
};

TEST(RemiHumanTurn, EachGestureTakesTheCardItNamesAndNothingElseTakesACard) {
    const std::vector<Gesture> gestures{
        {"a click on the top of the deck", [](RemiHumanTurn& t) { t.Click("0-2"); }, "0-2"},
        {"a click on the top of the board", [](RemiHumanTurn& t) { t.Click("1-1"); }, "1-1"},
        {"the button",
         [](RemiHumanTurn& t) { t.table.devices[0].With([&] { t.Game().AltActionButton.Click(); }); }, "0-2"},
        {"the top of the board dropped on the own hand",
         [](RemiHumanTurn& t) { t.Drag("1-1", t.table.Me(0)->Hand); }, "1-1"},
        {"the top of the deck dropped on the own hand",
         [](RemiHumanTurn& t) { t.Drag("0-2", t.table.Me(0)->Hand); }, "0-2"},
        {"the top of the deck dropped on the board", [](RemiHumanTurn& t) { t.Drag("0-2", t.Game().Board); },
         std::nullopt},
        {"the top of the deck dropped on nothing", [](RemiHumanTurn& t) { t.Drag("0-2", nullptr); },
         std::nullopt},
        {"a click on a card under the top of the deck", [](RemiHumanTurn& t) { t.Click("0-1"); },
         std::nullopt},
        {"a click on an own card", [](RemiHumanTurn& t) { t.Click("3-0"); }, std::nullopt},
    };
    for (const Gesture& gesture : gestures) {
        SCOPED_TRACE(gesture.name);
        RemiHumanTurn turn({{"Deck", Deck3}, {"Board", Board2}, {"Hand0", {"3-0"}}});
        ASSERT_TRUE(turn.ok);
        SceneObject* deckPlace = turn.C("0-2").Parent();
        gesture.make(turn);
        EXPECT_EQ(turn.Took(), gesture.takes);
        if (gesture.takes) {
            EXPECT_TRUE(turn.AffordancesGone());
            EXPECT_EQ(turn.Game().HumanTurn(), nullptr);
            // The card lands in the own hand and the turn passes to the right.
            turn.table.Run(1);
            EXPECT_EQ(turn.table.StackOf(0, "Hand0"), (StringArray{"3-0", *gesture.takes}));
            EXPECT_EQ(turn.table.RecorderOf(0).States(State::Take).front().GetInt("current"), 1);
            EXPECT_EQ(turn.C(*gesture.takes).Parent(), turn.table.Me(0)->Hand);
        } else {
            // A refused drop puts the card back; the turn goes on.
            EXPECT_EQ(turn.C("0-2").Parent(), deckPlace);
            EXPECT_NE(turn.Game().HumanTurn(), nullptr);
            EXPECT_TRUE(turn.Game().Timer.Running());
        }
        EXPECT_EQ(turn.Game().Disagreements(), 0);
    }
}

// What can be taken when a stack is empty, and what the time running out takes.
struct OfferCase {
    const char* name;
    StringArray deck;
    StringArray board;
    StringArray offered;
    bool button;
    std::string timeout;
};

TEST(RemiHumanTurn, WhenTheTimeRunsOutTheTopOfTheDeckIsTakenOrTheBoardsWhenTheDeckIsEmpty) {
    for (const OfferCase& c : {OfferCase{"both", Deck3, Board2, {"0-2", "1-1"}, true, "0-2"},
                               OfferCase{"an empty board", Deck3, {}, {"0-2"}, true, "0-2"},
                               OfferCase{"an empty deck", {}, Board2, {"1-1"}, false, "1-1"}}) {
        for (const auto& [speed, seconds] : {std::pair{0, 6.0}, std::pair{1, 4.0}}) {
            SCOPED_TRACE(testing::Message() << c.name << ", speed " << speed);
            RemiHumanTurn turn({{"Deck", c.deck}, {"Board", c.board}}, "Hand1", speed);
            ASSERT_TRUE(turn.ok);
            EXPECT_EQ(turn.Offered(), c.offered);
            EXPECT_EQ(turn.Game().AltActionButton.ActiveSelf(), c.button);
            turn.table.Run(seconds - 0.3);
            EXPECT_EQ(turn.Took(), std::nullopt);
            turn.table.Run(0.6);
            EXPECT_EQ(turn.Took(), c.timeout);
            EXPECT_TRUE(turn.AffordancesGone());
        }
    }
}

TEST(RemiHumanTurn, TheHumansChoiceIsAwaitedWhileAStateIsQueuedButNotWrittenOverIt) {
    RemiHumanTurn turn({{"Deck", Deck3}, {"Board", Board2}});
    ASSERT_TRUE(turn.ok);
    const auto step = turn.table.RoomOf(0).GetInt("step");
    // Another device's write for this step, as a room that gave the seat away would deliver it.
    turn.table.devices[0].With([&] { turn.Game().OnRoomPropertiesChanged({{"state", 2}}); });
    turn.table.Run(2);
    ASSERT_NE(turn.Game().HumanTurn(), nullptr) << "the turn still waits for the human";
    EXPECT_TRUE(turn.Game().Timer.Running());
    turn.Click("0-2");
    turn.table.Step();
    EXPECT_EQ(turn.table.RoomOf(0).GetInt("step"), step);
    EXPECT_EQ(turn.table.RecorderOf(0).Count(State::Took), 0);
}

TEST(RemiHumanTurn, LeavingTheTableTakesTheOfferTheButtonAndTheTimerAway) {
    RemiHumanTurn turn({{"Deck", Deck3}, {"Board", Board2}});
    ASSERT_TRUE(turn.ok);
    turn.table.devices[0].With([&] { turn.table.screens[0].rum->SetActive(false); });
    EXPECT_FALSE(turn.Game().AltActionButton.ActiveSelf());
    EXPECT_EQ(turn.Game().AltActionButton.OnClick.Count(), 0u);
    EXPECT_FALSE(turn.Game().Timer.Running());
    EXPECT_EQ(turn.Game().HumanTurn(), nullptr);
    EXPECT_FALSE(turn.Game().HasQueuedStates());
}

// ---- The computer player

struct BotCase {
    const char* name;
    int current;
    StringArray deck;
    StringArray board;
    std::string takes;
    int next;
};

TEST(RemiComputer, ItTakesTheFirstCardOfTheDeckListAtOnce) {
    for (const BotCase& c : {BotCase{"the first deck card, not the top", 2, Deck3, Board2, "0-0", 3},
                             BotCase{"the last seat", 3, Deck3, Board2, "0-0", 0},
                             BotCase{"the board's top when the deck is empty", 1, {}, Board2, "1-1", 2}}) {
        SCOPED_TRACE(c.name);
        RemiTable table;
        table.AddScreen(table.Add("human"));
        ASSERT_TRUE(table.Start(
            4, table.RemiProps(4, {1, 2, 3},
                               RemiTable::Position(State::Take, c.current,
                                                   {{"Deck", c.deck}, {"Board", c.board}}, "Hand0"))));
        // Within a frame or two of the table's start: no computer's wait.
        ASSERT_TRUE(table.RunUntil([&] { return table.RecorderOf(0).Count(State::Took) > 0; },
                                   2 * TableDevices::Frame));
        EXPECT_EQ(table.RecorderOf(0).States(State::Took).front().GetString(Game::PropTookCard), c.takes);
        ASSERT_TRUE(table.RunUntil([&] { return table.RecorderOf(0).Count(State::Take) > 0; }, 5));
        EXPECT_EQ(table.RecorderOf(0).States(State::Take).front().GetInt("current"), c.next);
        EXPECT_EQ(table.GameOf(0).Disagreements(), 0);
    }
}

TEST(RemiComputer, OnlyTheMasterClientMovesForIt) {
    RemiTable table;
    table.AddScreen(table.Add("master"));
    table.AddScreen(table.Add("other"));
    ASSERT_TRUE(table.Start(
        4,
        table.RemiProps(4, {2, 3},
                        RemiTable::Position(State::Take, 1, {{"Deck", Deck3}, {"Board", Board2}}, "Hand0"))));
    ASSERT_TRUE(table.RunUntil([&] { return table.GameOf(1).HumanTurn() != nullptr; }, 5));
    table.devices[1].With([&] { Pointer::Click(*table.GameOf(1).GetCard("0-2")); });
    // The other device runs alone: it passes the turn to the computer player, which is not its to move.
    for (int frame = 0; frame < 180; ++frame) table.devices[1].context.Advance(TableDevices::Frame);
    ASSERT_EQ(table.RecorderOf(1).Count(State::Take), 1);
    EXPECT_EQ(table.RecorderOf(1).States(State::Take).front().GetInt("current"), 2);
    EXPECT_EQ(table.RecorderOf(1).Count(State::Took), 1);
    ASSERT_TRUE(table.RunUntil([&] { return table.RecorderOf(1).Count(State::Took) > 1; }, 5));
    EXPECT_EQ(table.RecorderOf(1).States(State::Took).back().GetString(Game::PropTookCard), "0-0");
    for (std::size_t device = 0; device < 2; ++device) EXPECT_EQ(table.GameOf(device).Disagreements(), 0);
}

TEST(RemiComputer, WhenTheHumanOnTurnLeavesTheMasterClientsComputerPlayerTakesOverHisTurnAtOnce) {
    RemiTable table;
    table.AddScreen(table.Add("master"));
    table.AddScreen(table.Add("leaver"));
    ASSERT_TRUE(table.Start(
        2, table.RemiProps(
               2, {}, RemiTable::Position(State::Take, 1, {{"Deck", Deck3}, {"Board", Board2}}, "Hand0"))));
    ASSERT_TRUE(table.RunUntil([&] { return table.GameOf(1).HumanTurn() != nullptr; }, 5));
    table.devices[1].With([&] { table.screens[1].rum->LeaveRoom(); });
    Player* seat1 = nullptr;
    ASSERT_TRUE(table.RunUntil(
        [&] {
            seat1 = table.devices[0].With([] { return Rum::Players()[1]; });
            return seat1->ReplaceWithBotButton.ActiveSelf();
        },
        5));
    // Everyone waits for the absent human.
    table.Run(30);
    EXPECT_EQ(table.RecorderOf(0).Count(State::Took), 0);
    table.devices[0].With([&] { seat1->ReplaceWithBotButton.Click(); });
    ASSERT_TRUE(
        table.RunUntil([&] { return table.RecorderOf(0).Count(State::Took) > 0; }, 3 * TableDevices::Frame));
    EXPECT_EQ(table.RecorderOf(0).States(State::Took).front().GetString(Game::PropTookCard), "0-0");
    EXPECT_EQ(table.GameOf(0).Disagreements(), 0);
}

// ---- Took and the refill of the deck

struct RefillCase {
    const char* name;
    StringArray board;
    StringArray deck;
    StringArray boardAfter;
};

TEST(RemiTook, TakingTheLastDeckCardRefillsTheDeckWithTheBoardUnderItsTopCard) {
    for (const RefillCase& c :
         {RefillCase{"three on the board", {"1-0", "1-1", "1-2"}, {"1-0", "1-1"}, {"1-2"}},
          RefillCase{"one on the board", {"1-2"}, {}, {"1-2"}}, RefillCase{"an empty board", {}, {}, {}}}) {
        SCOPED_TRACE(c.name);
        RemiTable table;
        table.AddScreen(table.Add("human"));
        PropertyTable position = RemiTable::Position(
            State::Took, 1, {{"Deck", {"0-5"}}, {"Board", c.board}, {"Hand1", {}}}, "Hand0");
        position.Set(Game::PropTookCard, "0-5");
        ASSERT_TRUE(table.Start(2, table.RemiProps(2, {1}, position)));
        ASSERT_TRUE(table.RunUntil([&] { return table.RecorderOf(0).Count(State::Take) > 0; }, 5));
        const PropertyTable next = table.RecorderOf(0).States(State::Take).front();
        EXPECT_EQ(next.GetStringArray("Hand1"), (StringArray{"0-5"}));
        EXPECT_EQ(next.GetStringArray("Deck"), c.deck);
        EXPECT_EQ(next.GetStringArray("Board"), c.boardAfter);
        EXPECT_EQ(next.GetInt("current"), 0);
        table.Run(3);
        EXPECT_EQ(table.GameOf(0).Disagreements(), 0);
        for (const auto& ref : c.deck)
            EXPECT_EQ(table.devices[0].With([&] { return table.GameOf(0).GetCard(ref)->Stack; }),
                      table.GameOf(0).Deck);
    }
}

TEST(RemiTook, ACardThatIsNeitherInTheDeckNorOnTheBoardIsRefusedWithoutTouchingTheStacks) {
    RemiTable table;
    TableDevice& device = table.AddScreen(table.Add("human"));
    std::unique_ptr<LogCapture> log = device.With([] { return std::make_unique<LogCapture>(); });
    PropertyTable position =
        RemiTable::Position(State::Took, 1, {{"Deck", Deck3}, {"Hand1", {"3-3"}}}, "Hand0");
    position.Set(Game::PropTookCard, "3-3");
    ASSERT_TRUE(table.Start(2, table.RemiProps(2, {1}, position)));
    table.Run(2);
    EXPECT_TRUE(std::any_of(log->Lines().begin(), log->Lines().end(), [](const std::string& line) {
        return line.find("Took: 3-3 is neither in the deck nor on the board") != std::string::npos;
    })) << ::testing::PrintToString(log->Lines());
    EXPECT_EQ(table.RecorderOf(0).Count(State::Take), 0) << "no successor is written";
    table.devices[0].With([&] {
        EXPECT_EQ(Rum::Players()[1]->Hand->Serialize(), (StringArray{"3-3"}));
        EXPECT_EQ(table.GameOf(0).Deck->Serialize(), Deck3);
    });
}

// ---- Nothing to take: the next game

TEST(RemiNewGame, WhenNothingCanBeTakenEveryCardGoesBackToTheDeckAndTheSameRulesDealAgain) {
    RemiTable table;
    table.AddScreen(table.Add("north"));
    table.AddScreen(table.Add("south"));
    StringArray hand1;
    for (const auto& ref : Remi::Props::GetSerializedDeck())
        if (hand1.size() < 20) hand1.push_back(ref);
    ASSERT_TRUE(table.Start(
        2, table.RemiProps(2, {},
                           RemiTable::Position(State::Take, 1,
                                               {{"Deck", {}}, {"Board", {}}, {"Hand1", hand1}}, "Hand0"))));
    ASSERT_TRUE(table.RunUntil([&] { return table.RecorderOf(1).Count(State::Take) > 0; }, 30));

    // Both devices proposed the same write; the room applied one.
    EXPECT_EQ(table.RecorderOf(0).Count(State::Start), 1);
    const PropertyTable start = table.RecorderOf(0).States(State::Start).front();
    StringArray collected = Slice(Remi::Props::GetSerializedDeck(), 20, 32);
    collected.insert(collected.end(), hand1.begin(), hand1.end());
    EXPECT_EQ(start.GetStringArray("Deck"), collected) << "the board, then the hands by seat, under the deck";
    for (const char* key : {"Board", "Hand0", "Hand1"})
        EXPECT_EQ(start.GetStringArray(key), StringArray{}) << key;
    EXPECT_FALSE(start.Contains("current"));

    // The next game deals from the seat that was on turn.
    const PropertyTable deal = table.RecorderOf(1).States(State::Take).front();
    EXPECT_EQ(deal.GetStringArray("Hand1").value_or(StringArray{}).size(), 11u);
    EXPECT_EQ(deal.GetStringArray("Hand0").value_or(StringArray{}).size(), 10u);
    EXPECT_EQ(deal.GetStringArray("Board").value_or(StringArray{}).size(), 1u);
    EXPECT_EQ(deal.GetStringArray("Deck").value_or(StringArray{}).size(), 30u);
    for (std::size_t device = 0; device < 2; ++device) {
        EXPECT_EQ(table.GameOf(device).Disagreements(), 0) << device;
        EXPECT_EQ(table.RecorderOf(device).States(State::Start), table.RecorderOf(0).States(State::Start));
        EXPECT_EQ(table.RecorderOf(device).States(State::Take), table.RecorderOf(0).States(State::Take));
    }
}

TEST(RemiNewGame, GamesAmongComputerPlayersRunToTheirEndAndBeginAgainWithTheWholeDeck) {
    for (int seats : {2, 4}) {
        SCOPED_TRACE(testing::Message() << seats << " seats");
        RemiTable table;
        table.AddScreen(table.AddOffline("solo"));
        ASSERT_TRUE(table.Start(seats, table.RemiProps(seats)));
        // The human never chooses: each of his turns ends with the timeout.
        ASSERT_TRUE(table.RunUntil([&] { return table.RecorderOf(0).Count(State::Start) >= 3; }, 60 * 60));
        const auto starts = table.RecorderOf(0).States(State::Start);
        for (const PropertyTable& start : starts) {
            EXPECT_EQ(start.GetStringArray("Deck").value_or(StringArray{}).size(), 52u);
            EXPECT_EQ(start.GetStringArray("Board"), StringArray{});
        }
        // Every card of the deck and the board is taken once per game: the deck's and the board's.
        const auto takes = static_cast<std::size_t>(table.RecorderOf(0).Count(State::Took));
        const std::size_t perGame =
            52 - Game::HandSize(static_cast<std::size_t>(seats)) * static_cast<std::size_t>(seats) - 1;
        EXPECT_GE(takes, 3 * perGame);
        EXPECT_LT(takes, 4 * perGame);
        EXPECT_EQ(table.GameOf(0).Disagreements(), 0);
    }
}

// ---- States that are not played

TEST(RemiStates, TheDeclaredStatesOfMeldingAndValuesOutsideTheTableAreRefusedAndQueueNothing) {
    RemiTable table;
    table.AddScreen(table.Add("human"));
    ASSERT_TRUE(table.Start(
        2, table.RemiProps(2, {1}, RemiTable::Position(State::Take, 0, {{"Deck", Deck3}}, "Hand1"))));
    table.Run(0.5);
    table.devices[0].With([&] {
        Game& game = table.GameOf(0);
        for (int value : {4, 5, 6, 7, -1}) {
            EXPECT_THROW(game.OnRoomPropertiesChanged({{"state", value}}), std::out_of_range) << value;
            EXPECT_FALSE(game.HasQueuedStates()) << value;
        }
        EXPECT_THROW(game.OnRoomPropertiesChanged({{"state", 3}}), std::invalid_argument)
            << "a Took without its card";
        EXPECT_THROW(game.OnRoomPropertiesChanged({{"state", 3}, {Game::PropTookCard, "4-0"}}),
                     std::invalid_argument);
        EXPECT_FALSE(game.HasQueuedStates());
    });
    EXPECT_NE(table.GameOf(0).HumanTurn(), nullptr) << "the turn goes on";
}

}  // namespace
}  // namespace cardroom::test
