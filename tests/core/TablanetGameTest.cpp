// Tablanet's states on the simulated clock: whole games on one or more devices, and crafted positions that
// start in the state under test.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "Cards/Clickable.h"
#include "Cards/Draggable.h"
#include "Cards/Droppable.h"
#include "Cards/Pointer.h"
#include "Games/Tablanet/Rules.h"
#include "Games/Tablanet/States/Play.h"
#include "Platform/Log.h"
#include "TablanetTable.h"
#include "UI/AlertDialog.h"

namespace cardroom::test {
namespace {

using Tablanet::Game;
using Tablanet::Rules;
using Tablanet::State;

// Keeps the order of the stack and any duplicates. A reference is a suit index and a rank index
// counted from the Two, so "0-3" is the Five of Clubs and "2-6" the Eight of Hearts.
std::vector<CardId> Ids(const StringArray& refs) {
    std::vector<CardId> ids;
    for (const auto& ref : refs) ids.push_back(CardReference::Parse(ref));
    return ids;
}

StringArray Stack(const PropertyTable& room, const std::string& key) {
    return room.GetStringArray(key).value_or(StringArray{});
}

// Replays a device's received changes over the room's creation properties and checks every game's award
// against its piles: at the arrival of End the room holds the last move's stacks; the successor carries
// each seat's new total.
struct ScoreAudit {
    int games = 0;
    int deals = 0;
    // The lead of the game that follows each finished one, or -1 when the room names none. Entry 0
    // therefore belongs to the second game.
    std::vector<int> firstSeats;
    std::vector<std::string> failures;

    // The room is taken by value, because the replay merges the changes into it one at a time and
    // the caller's creation properties must stay as they were. The changes have to be complete and
    // in the order received: an award is the difference between two neighbouring states of the
    // room.
    void Run(PropertyTable room, const std::vector<PropertyTable>& changes, int seats) {
        std::map<Team, int> expected;
        bool ended = false;
        for (const auto& change : changes) {
            // Kept from before the merge, since the checks below need the state being left and the
            // old totals, which the change may overwrite.
            const PropertyTable before = room;
            room.Merge(change);
            const auto state = change.GetInt("state");
            if (!state) continue;
            if (*state == static_cast<int>(State::Deal)) ++deals;
            if (*state == static_cast<int>(State::Play) &&
                before.GetInt("state") == static_cast<int>(State::Deal) &&
                room.GetInt("current") != room.GetInt("first"))
                failures.push_back("the first seat is not on turn after a deal");
            if (*state == static_cast<int>(State::End)) {
                // Computed now, while the room still holds the piles and the board; the Start that
                // follows empties them and puts the cards back in the deck.
                expected = Expected(room);
                ended = true;
            } else if (*state == static_cast<int>(State::Start) && ended) {
                ended = false;
                ++games;
                firstSeats.push_back(room.GetInt("first").value_or(-1));
                for (int seat = 0; seat < seats; ++seat) {
                    const auto key = Player::PropPoints(seat);
                    // The total a seat now carries minus the one it had: going from 4 to 29 is an
                    // award of 25. A missing total counts as zero.
                    const int award = room.GetInt(key).value_or(0) - before.GetInt(key).value_or(0);
                    // Seats of one team share an expected score, and each of them has to receive
                    // the whole of it.
                    if (award != expected[TeamOfSeat(seat)])
                        failures.push_back("game " + std::to_string(games) + " seat " + std::to_string(seat) +
                                           " got " + std::to_string(award) + " instead of " +
                                           std::to_string(expected[TeamOfSeat(seat)]));
                }
                if (Stack(room, "Deck").size() != 52) failures.push_back("the deck is not whole after End");
            }
        }
    }

    // Works out the award from the raw stacks: both piles, the cards left on the board for the
    // team that took last, and the counted tablas. The scoring itself comes from Rules, so a match
    // shows that the states pass the right cards and totals on, not that the scoring is right; the
    // tests of Rules cover that.
    static std::map<Team, int> Expected(const PropertyTable& room) {
        std::map<Team, std::vector<CardId>> piles{{Team::First, Ids(Stack(room, "Pile0"))},
                                                  {Team::Second, Ids(Stack(room, "Pile1"))}};
        const Team last = TeamOfSeat(room.GetInt("last").value_or(0));
        for (CardId card : Ids(Stack(room, "Board"))) piles[last].push_back(card);
        return Rules::GetTeamsScore(piles, {{Team::First, room.GetInt("tablesFirst").value_or(0)},
                                            {Team::Second, room.GetInt("tablesSecond").value_or(0)}});
    }
};

class TablanetGameTest : public ::testing::Test {
protected:
    // Runs until device 0 has seen `games` games end and the next one start.
    bool RunGames(int games, double seconds) {
        return table.RunUntil([&] { return Count(State::Start) > games; }, seconds);
    }
    int Count(State state) { return table.RecorderOf(0).Count(state); }

    TablanetTable table;
};

TEST_F(TablanetGameTest, OfflineGamesWithAnIdleHumanAgreeWithTheRoomAndAwardWhatThePilesHold) {
    for (int seats : {2, 4}) {
        TablanetTable offline;
        offline.AddScreen(offline.AddOffline("solo"));
        const PropertyTable initial = TablanetTable::RoomProps(seats, {}, {}, 1);
        offline.Open(seats, initial);
        // The human never moves: every turn of his ends with the timeout's give.
        ASSERT_TRUE(
            offline.RunUntil([&] { return offline.RecorderOf(0).Count(State::Start) > 4; }, 4 * 60 * 60))
            << seats;
        EXPECT_EQ(offline.GameOf(0).Disagreements(), 0) << seats;
        ScoreAudit audit;
        // Needs the same properties the room was opened with, because the audit rebuilds the room
        // from them; other starting totals would shift the first award.
        audit.Run(initial, offline.RecorderOf(0).Changes, seats);
        EXPECT_EQ(audit.failures, std::vector<std::string>{}) << seats;
        EXPECT_GE(audit.games, 4);
        // Four cards open the board and a deal gives six to each seat, so the other 48 last for 48
        // / 12 = 4 deals with two seats and 48 / 24 = 2 with four.
        EXPECT_EQ(audit.deals / audit.games, seats == 2 ? 4 : 2) << seats;
        // Each game is led by the seat after the one that led the game before.
        for (std::size_t g = 0; g < audit.firstSeats.size(); ++g)
            EXPECT_EQ(audit.firstSeats[g], static_cast<int>(g + 1) % seats) << seats;
    }
}

// A crafted position: the named stacks, every other card in the deck.
PropertyTable Position(State state, int current, const std::map<std::string, StringArray>& stacks,
                       PropertyTable extra = {}) {
    PropertyTable props{{"state", static_cast<int>(state)}, {"current", current}};
    StringArray deck;
    // Leaves out each card that a named stack holds, so that no card is in play twice. In the
    // human turn position below seven cards are named and 45 stay in the deck.
    for (const auto& ref : Tablanet::Props::GetSerializedDeck()) {
        bool placed = false;
        for (const auto& [key, refs] : stacks)
            placed = placed || std::find(refs.begin(), refs.end(), ref) != refs.end();
        if (!placed) deck.push_back(ref);
    }
    // A caller that names the deck gets just what it named. An empty one makes the hands the last
    // of the game, as no card is left to deal.
    if (!stacks.count("Deck")) props.Set("Deck", deck);
    for (const auto& [key, refs] : stacks) props.Set(key, refs);
    // Merged last, so the extra properties win over the state, the current seat and the stacks.
    props.Merge(extra);
    return props;
}

// This device's human in seat 0 against a computer player, on turn with five, three and six of the board.
class TablanetHumanTurnTest : public ::testing::Test {
protected:
    // The tests use the human's turn straight away, so the clock runs until it exists. The check
    // is an EXPECT because the fatal ASSERT form returns from its function and does not compile in
    // a constructor.
    TablanetHumanTurnTest() {
        table.AddScreen(table.Add("human"));
        table.Open(2, TablanetTable::RoomProps(2, {1},
                                               Position(State::Play, 0,
                                                        {{"Board", {"0-3", "1-1", "3-4"}},
                                                         {"Hand0", {"2-6", "0-11"}},
                                                         {"Hand1", {"2-7", "1-0"}}})));
        EXPECT_TRUE(table.RunUntil([&] { return Game().HumanTurn() != nullptr; }, 5));
    }
    // The return type is qualified because the method has the same name as the type. In the tests
    // Game::CaptureColor still finds the type, since the lookup of a name before :: passes over
    // functions.
    Tablanet::Game& Game() { return table.GameOf(0); }
    Card& C(const char* ref) {
        return *table.devices[0].With([&] { return Game().GetCard(ref); });
    }
    void Click(const char* ref) {
        table.devices[0].With([&] { Pointer::Click(C(ref)); });
    }
    // Drags the hand card onto the board and lets go there.
    void DropOnBoard(const char* ref) {
        table.devices[0].With([&] {
            SceneObject* dragged = Pointer::BeginDrag(C(ref));
            // A fatal assertion returns from the enclosing function, which here is the lambda: the
            // drag is skipped, but the test that called the helper goes on.
            ASSERT_NE(dragged, nullptr);
            Pointer::Drag(*dragged, {10, 10});
            Pointer::EndDrag(*dragged, Game().Board);
        });
    }
    // Runs one step, then reads the newest recorded Given or, failing that, the newest Taken. Each
    // call moves the clock, also where a test expects no move. A Given hides a Taken, so the
    // helper suits the first move of a test, before the computer seat has answered.
    std::optional<PropertyTable> Move() {
        table.Step();
        for (State s : {State::Given, State::Taken}) {
            auto found = table.RecorderOf(0).States(s);
            if (!found.empty()) return found.back();
        }
        return std::nullopt;
    }
    // Names the three board cards and the two hand cards of the constructor's position, so a
    // change there has to be made here too. The board counts as well, since it receives the
    // dropped cards.
    bool AffordancesGone() {
        for (const char* ref : {"0-3", "1-1", "3-4", "2-6", "0-11"})
            if (C(ref).GetBehaviour<Clickable>() || C(ref).GetBehaviour<Draggable>()) return false;
        return !Game().Board->GetBehaviour<Droppable>();
    }

    TablanetTable table;
};

TEST_F(TablanetHumanTurnTest, AClickOnAHandCardWithNothingSelectedGivesIt) {
    // With nothing selected the click is a give. The refusal test below ends with a click on a
    // hand card that takes, because board cards are selected there.
    Click("0-11");
    const auto move = Move();
    ASSERT_TRUE(move);
    EXPECT_EQ(move->GetInt("state"), static_cast<int>(State::Given));
    EXPECT_EQ(move->GetString("handCard"), "0-11");
    EXPECT_FALSE(move->Contains("boardCards"));
    EXPECT_TRUE(AffordancesGone());
    EXPECT_EQ(Game().HumanTurn(), nullptr);
    EXPECT_FALSE(Game().Timer.Running());
    EXPECT_FALSE(Game().Timer.Shown());
    // This device's own move flies at once; the others see it in the hand first.
    table.Step();
    EXPECT_TRUE(C("0-11").InFlight());
}

TEST_F(TablanetHumanTurnTest, DroppingAnEightOnASelectedFiveAndThreeTakesThemInSelectionOrder) {
    // The three is clicked before the five, the reverse of their order on the board, so the order
    // checked below can come from the selection alone.
    Click("1-1");
    Click("0-3");
    EXPECT_EQ(C("1-1").Color(), Game::CaptureColor);
    DropOnBoard("2-6");
    const auto move = Move();
    ASSERT_TRUE(move);
    EXPECT_EQ(move->GetInt("state"), static_cast<int>(State::Taken));
    EXPECT_EQ(move->GetString("handCard"), "2-6");
    EXPECT_EQ(move->GetStringArray("boardCards"), (StringArray{"1-1", "0-3"}));
    EXPECT_TRUE(AffordancesGone());
    // The capture reaches the pile and the board keeps the six.
    table.Run(0.2);
    EXPECT_EQ(table.RoomOf(0).GetStringArray("Pile0"), (StringArray{"2-6", "1-1", "0-3"}));
    EXPECT_EQ(table.RoomOf(0).GetStringArray("Board"), (StringArray{"3-4"}));
    EXPECT_EQ(table.RoomOf(0).GetInt("last"), 0);
}

TEST_F(TablanetHumanTurnTest, ARefusedCaptureSaysSoBrieflySendsTheCardBackAndKeepsTheSelectionAndTheTurn) {
    // Five and three make the eight, but the six is left over, and a take has to use up the whole
    // selection.
    for (const char* ref : {"0-3", "1-1", "3-4"}) Click(ref);
    SceneObject* handSlot = C("2-6").Parent();
    const int index = C("2-6").SiblingIndex();
    DropOnBoard("2-6");
    EXPECT_FALSE(Move());
    // A notice by the hand, no dialog over the board: nothing stands between the player and his next try.
    EXPECT_TRUE(Game().MoveNotice.ActiveSelf());
    EXPECT_EQ(Game().MoveNotice.Value(), "Move not allowed: wrong sum");
    AlertDialog* alert = table.devices[0].With([] { return SharedDialogs::AlertDialog(); });
    EXPECT_TRUE(alert == nullptr || !alert->IsShown());
    EXPECT_EQ(C("2-6").Parent(), handSlot);
    EXPECT_EQ(C("2-6").SiblingIndex(), index);
    EXPECT_EQ(C("3-4").Color(), Game::CaptureColor);
    ASSERT_NE(Game().HumanTurn(), nullptr);
    EXPECT_EQ(Game().HumanTurn()->SelectedBoardCards().size(), 3u);
    EXPECT_TRUE(Game().Timer.Running());
    // Just past the notice's visible time. The turn's timer has to outlast it: closing the notice
    // must not end the turn.
    table.Run(Notice::DefaultVisibleTime + 0.1);
    EXPECT_FALSE(Game().MoveNotice.ActiveSelf()) << "the notice closes by itself";
    EXPECT_TRUE(Game().Timer.Running());

    // Without the six, a click on the eight takes the rest.
    Click("3-4");
    EXPECT_EQ(C("3-4").Color(), Color::White());
    Click("2-6");
    const auto move = Move();
    ASSERT_TRUE(move);
    EXPECT_EQ(move->GetStringArray("boardCards"), (StringArray{"0-3", "1-1"}));
}

TEST_F(TablanetHumanTurnTest, PickingUpAHandCardMarksWhatItCanCaptureUntilItIsLetGo) {
    // The eight would need a two beside the six, and the board has none, so the six is selected
    // but not capturable.
    Click("3-4");
    SceneObject* dragged = table.devices[0].With([&] { return Pointer::BeginDrag(C("2-6")); });
    ASSERT_NE(dragged, nullptr);
    // The eight takes the five and the three; the selected six keeps its selection's colour.
    EXPECT_EQ(C("0-3").Color(), Game::CapturableColor);
    EXPECT_EQ(C("1-1").Color(), Game::CapturableColor);
    EXPECT_EQ(C("3-4").Color(), Game::CaptureColor);
    EXPECT_EQ(Game().HumanTurn()->CapturableBoardCards().size(), 2u);
    table.devices[0].With([&] { Pointer::EndDrag(*dragged, nullptr); });
    EXPECT_EQ(C("0-3").Color(), Color::White());
    EXPECT_EQ(C("3-4").Color(), Game::CaptureColor);
    EXPECT_FALSE(Move());
}

TEST_F(TablanetHumanTurnTest, WhenTheTimeRunsOutTheSelectionIsClearedAndTheLastHandCardIsGiven) {
    Click("0-3");
    // Stops half a second before the limit, and the next run ends about half a second after it, so
    // an early give and a missing one both fail.
    table.Run(Game().TurnTime - 0.5);
    EXPECT_FALSE(Move());
    table.Run(1);
    const auto move = Move();
    ASSERT_TRUE(move);
    EXPECT_EQ(move->GetInt("state"), static_cast<int>(State::Given));
    EXPECT_EQ(move->GetString("handCard"), "0-11");
    EXPECT_EQ(C("0-3").Color(), Color::White());
    EXPECT_TRUE(AffordancesGone());
}

TEST(TablanetStates, ATablaCountsForTheTakerAGiveKeepsLastAndTheEndScoresThePilesAndPassesTheLead) {
    // Seat 0 takes the board's only card with the last but one card of the game; the computer player
    // gives the last card.
    std::map<std::string, StringArray> stacks{
        {"Board", {"0-3"}}, {"Hand0", {"1-3"}}, {"Hand1", {"2-7"}}, {"Deck", {}}, {"Pile0", {}}};
    // The other 49 cards go to the second pile. The three left out are two Fives and a Nine, worth
    // no card points, so that pile holds all 22.
    StringArray rest;
    for (const auto& ref : Tablanet::Props::GetSerializedDeck())
        if (ref != "0-3" && ref != "1-3" && ref != "2-7") rest.push_back(ref);
    stacks["Pile1"] = rest;
    TablanetTable table;
    table.AddScreen(table.Add("human"));
    // Opens in Taken, as if seat 0 had just announced its capture. `last` starts at 1 so that its
    // change to 0 can be seen.
    table.Open(2, TablanetTable::RoomProps(
                      2, {1},
                      Position(State::Taken, 0, stacks,
                               {{"handCard", "1-3"}, {"boardCards", StringArray{"0-3"}}, {"last", 1}})));
    // The result says who won and what each side's points were made of.
    const ResultPanel& result = table.GameOf(0).Result;
    ASSERT_TRUE(table.RunUntil([&] { return result.ActiveSelf(); }, 30));
    const std::string winner = table.devices[0].With([] { return Rum::Players()[1]->Username; });
    EXPECT_EQ(result.TitleText.Value(), "Winner: " + winner);
    // Three cards without points and the smaller pile leave the tabla as the one point. The other
    // side gets 22 card points plus 3 for the larger pile, 25.
    EXPECT_EQ(result.Rows[0].Points.Value(), "+1");
    EXPECT_EQ(result.Rows[0].Total.Value(), "1");
    EXPECT_EQ(result.Rows[0].Detail.Value(), "Cards: 0 \u00B7 Tablas: 1 \u00B7 Most cards: 0");
    EXPECT_EQ(result.Rows[1].Names.Value(), winner);
    EXPECT_EQ(result.Rows[1].Points.Value(), "+25");
    EXPECT_EQ(result.Rows[1].Detail.Value(), "Cards: 22 \u00B7 Tablas: 0 \u00B7 Most cards: 3");
    EXPECT_FALSE(result.Rows[2].ActiveSelf());
    // The room opened in Taken, so the first recorded Start is the next game's.
    ASSERT_TRUE(table.RunUntil([&] { return table.RecorderOf(0).Count(State::Start) > 0; }, 30));

    const StateRecorder& seen = table.RecorderOf(0);
    const PropertyTable afterTake = seen.States(State::Play).front();
    EXPECT_EQ(afterTake.GetInt("tablesFirst"), 1);
    EXPECT_FALSE(afterTake.Contains("tablesSecond"));
    EXPECT_EQ(afterTake.GetInt("last"), 0);
    EXPECT_EQ(afterTake.GetInt("current"), 1);
    EXPECT_EQ(afterTake.GetStringArray("Pile0"), (StringArray{"1-3", "0-3"}));

    // The take emptied the board, so the computer's nine has nothing to capture and is given.
    const PropertyTable give = seen.States(State::Given).front();
    EXPECT_EQ(give.GetString("handCard"), "2-7");
    const PropertyTable afterGive = seen.States(State::End).front();
    EXPECT_FALSE(afterGive.Contains("last")) << "a give never changes last";
    EXPECT_EQ(afterGive.GetInt("current"), 0);

    // The nine left on the board goes to seat 0, who took last: 3 cards and a tabla against 46 cards
    // with every card point and the 3 for more cards.
    const PropertyTable next = seen.States(State::Start).front();
    EXPECT_EQ(next.GetInt(Player::PropPoints(0)), 1);
    EXPECT_EQ(next.GetInt(Player::PropPoints(1)), 25);
    EXPECT_EQ(next.GetInt("tablesFirst"), 0);
    // The lead passes from seat 0 to seat 1. `last` goes along with it, so there is a seat for the
    // board's cards even if nobody takes in the new game.
    for (const char* key : {"first", "current", "last"}) EXPECT_EQ(next.GetInt(key), 1) << key;
    const StringArray deck = next.GetStringArray("Deck").value_or(StringArray{});
    ASSERT_EQ(deck.size(), 52u);
    // The order is part of the result: the first pile with the board's nine added to it, then the
    // second pile.
    EXPECT_EQ((StringArray{deck.begin(), deck.begin() + 3}), (StringArray{"1-3", "0-3", "2-7"}))
        << "the first pile's cards come first";
    for (const char* key : {"Board", "Pile0", "Pile1"})
        EXPECT_EQ(next.GetStringArray(key), StringArray{}) << key;
    EXPECT_EQ(table.GameOf(0).Disagreements(), 0);
    // Both seats show the room's totals.
    EXPECT_EQ(table.devices[0].With([] { return Rum::Players()[1]->Points; }), 25);
}

TEST(TablanetStates, TheComputerMovesAfterItsWaitAndEveryDeviceShowsItsMoveBeforeTheCardsFly) {
    TablanetTable table;
    table.AddScreen(table.Add("north"));
    table.AddScreen(table.Add("south"));
    table.Open(4, TablanetTable::RoomProps(4, {1, 3},
                                           Position(State::Play, 3,
                                                    {{"Board", {"0-3", "1-1", "3-4"}},
                                                     {"Hand0", {"2-6"}},
                                                     {"Hand1", {"2-11"}},
                                                     {"Hand2", {"2-10"}},
                                                     {"Hand3", {"3-6", "0-7"}}})));
    const double start = table.devices[0].Now();
    ASSERT_TRUE(table.RunUntil([&] { return table.RecorderOf(0).Count(State::Taken) > 0; }, 10));
    // Four seats at normal speed: the computer waits a second and a half.
    EXPECT_NEAR(table.devices[0].Now() - start, 1.5, 0.1);
    const PropertyTable take = table.RecorderOf(0).States(State::Taken).front();
    // The eight takes 5 + 3 and the nine could take 3 + 6, both two cards without points, so the
    // card that comes first in the hand is played.
    EXPECT_EQ(take.GetString("handCard"), "3-6");
    EXPECT_EQ(take.GetStringArray("boardCards"), (StringArray{"1-1", "0-3"}));
    // On both devices, the master client's included, the capture waits face up and tinted.
    table.Run(1.0);
    for (std::size_t device = 0; device < 2; ++device) {
        Card* played = table.devices[device].With([&] { return table.GameOf(device).GetCard("3-6"); });
        EXPECT_TRUE(played->IsShown()) << device;
        EXPECT_EQ(played->Color(), Game::CaptureColor) << device;
        EXPECT_FALSE(played->InFlight()) << device;
    }
    table.Run(1.0);
    for (std::size_t device = 0; device < 2; ++device) {
        Card* played = table.devices[device].With([&] { return table.GameOf(device).GetCard("3-6"); });
        EXPECT_EQ(played->Color(), Color::White()) << device;
    }
}

TEST(TablanetStates, WhenTheHumanOnTurnLeavesTheMasterClientsComputerPlayerTakesOverHisTurn) {
    TablanetTable table;
    table.AddScreen(table.Add("master"));
    table.AddScreen(table.Add("leaver"));
    table.Open(2, TablanetTable::RoomProps(
                      2, {},
                      Position(State::Play, 1,
                               {{"Board", {"0-3", "1-1"}}, {"Hand0", {"2-6"}}, {"Hand1", {"3-6"}}})));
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
    EXPECT_EQ(table.RecorderOf(0).Count(State::Taken) + table.RecorderOf(0).Count(State::Given), 0);
    // Clicked on the device that stayed. From here its computer player moves for seat 1 with the
    // hand left behind, and the eight takes 3 + 5.
    table.devices[0].With([&] { seat1->ReplaceWithBotButton.Click(); });
    ASSERT_TRUE(table.RunUntil([&] { return table.RecorderOf(0).Count(State::Taken) > 0; }, 5));
    const PropertyTable take = table.RecorderOf(0).States(State::Taken).front();
    EXPECT_EQ(take.GetString("handCard"), "3-6");
    EXPECT_EQ(take.GetStringArray("boardCards"), (StringArray{"1-1", "0-3"}));
    EXPECT_EQ(table.GameOf(0).Disagreements(), 0);
}

TEST(TablanetStates, AMoveNamingCardsOutsideTheHandOrBoardIsRefusedWithoutTouchingTheStacks) {
    struct Case {
        const char* what;
        PropertyTable move;
        const char* logged;
    };
    // States 4 and 5 are Given and Taken, as the logged texts show. The hand card named as its own
    // capture has the right value, 8 for 8, so it is its place outside the board that has to
    // refuse it. Moves without a readable hand card are refused with a different message.
    const Case cases[] = {
        {"a give of the other seat's card",
         {{"state", 4}, {"handCard", "3-6"}},
         "Given: 3-6 is not in the hand"},
        {"a give without a card", {{"state", 4}}, "Refused a state"},
        {"a take of one board card twice",
         {{"state", 5}, {"handCard", "2-6"}, {"boardCards", StringArray{"0-3", "0-3"}}},
         "Taken: 2-6 cannot take"},
        {"a take of a hand card",
         {{"state", 5}, {"handCard", "2-6"}, {"boardCards", StringArray{"2-6"}}},
         "Taken: 2-6 cannot take"},
        {"a take with a card that is no reference",
         {{"state", 5}, {"handCard", "9-9"}, {"boardCards", StringArray{"0-3"}}},
         "Refused a state"},
    };
    for (const Case& c : cases) {
        // A new table for each case, because the refused move stays among the recorded changes,
        // which are counted at the end.
        TablanetTable table;
        table.AddScreen(table.Add("human"));
        table.Open(2, TablanetTable::RoomProps(
                          2, {1},
                          Position(State::Play, 0,
                                   {{"Board", {"0-3", "1-1"}}, {"Hand0", {"2-6"}}, {"Hand1", {"3-6"}}})));
        ASSERT_TRUE(table.RunUntil([&] { return table.GameOf(0).HumanTurn() != nullptr; }, 5));
        // Made inside With but read after it, so the pointer is declared out here to keep the
        // capture alive through the run.
        std::unique_ptr<LogCapture> log;
        table.devices[0].With([&] {
            log = std::make_unique<LogCapture>();
            PropertyTable move = c.move;
            // Takes the next step number, so the move is refused for its cards and not for its
            // place in the sequence.
            move.Set("step", table.RoomOf(0).GetInt("step").value_or(0) + 1);
            RoomService::Instance().SetRoomProperties(move);
        });
        table.Run(5);
        const auto& lines = log->Lines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&](const std::string& l) { return l.find(c.logged) != std::string::npos; }))
            << c.what << ": " << ::testing::PrintToString(lines);
        table.devices[0].With([&] {
            EXPECT_EQ(Rum::Players()[0]->Hand->Serialize(), (StringArray{"2-6"})) << c.what;
            EXPECT_EQ(table.GameOf(0).Board->Serialize(), (StringArray{"0-3", "1-1"})) << c.what;
        });
        const auto& changes = table.RecorderOf(0).Changes;
        // The one change with a state is the bad move itself; the opening position is not among
        // the changes. A second one would be a successor.
        EXPECT_EQ(
            std::count_if(changes.begin(), changes.end(), [](const auto& t) { return t.Contains("state"); }),
            1)
            << c.what << ": no successor is written";
    }
}

}  // namespace
}  // namespace cardroom::test
