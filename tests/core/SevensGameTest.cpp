// Sevens' states on the simulated clock: crafted positions that start in the state under test, the human
// turns through the card affordances, and whole games whose every award is checked against the piles.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "CardNames.h"
#include "Cards/Card.h"
#include "Cards/Clickable.h"
#include "Cards/Draggable.h"
#include "Cards/Droppable.h"
#include "Cards/Pointer.h"
#include "GameTable.h"
#include "Games/Sevens/Game.h"
#include "Games/Sevens/Props.h"
#include "Games/Sevens/Rules.h"
#include "Games/Sevens/States/GameEnd.h"
#include "Platform/Log.h"

namespace cardroom::test {
namespace {

using Sevens::Game;
using Sevens::Props;
using Sevens::Rules;
using Sevens::State;

// Compared with == against a player's StateImage, both to find the winners' tint and to see that
// it has gone again.
constexpr Color WinnerColor{1, 0.92156863f, 0.015686275f, 1};

// Gives the serialized form that the room properties hold, so expected stacks and cards can be
// compared with them as plain strings.
std::string R(std::string_view name) {
    return CardReference::Serialize(C(name));
}
StringArray Refs(std::initializer_list<std::string_view> names) {
    StringArray refs;
    for (auto name : names) refs.push_back(R(name));
    return refs;
}
// A missing key and an empty list both read as an empty array, so a match with an empty stack does
// not prove that the key was written.
StringArray Stack(const PropertyTable& room, const std::string& key) {
    return room.GetStringArray(key).value_or(StringArray{});
}
std::vector<CardId> Ids(const StringArray& refs) {
    std::vector<CardId> ids;
    for (const auto& ref : refs) ids.push_back(CardReference::Parse(ref));
    return ids;
}

// The cards of the deck that none of the stacks holds, in deck order.
StringArray Unplaced(const std::map<std::string, StringArray>& stacks) {
    // With eight cards named in two hands, 24 of the 32 remain here. Deck order is kept, which
    // makes the crafted deck the same on each run.
    StringArray rest;
    for (const auto& ref : Props::GetSerializedDeck()) {
        bool placed = false;
        for (const auto& [key, refs] : stacks)
            placed = placed || std::find(refs.begin(), refs.end(), ref) != refs.end();
        if (!placed) rest.push_back(ref);
    }
    return rest;
}

// A crafted position: the named stacks, and every other card in the deck unless the deck is named too.
PropertyTable Position(State state, int first, int current, const std::map<std::string, StringArray>& stacks,
                       PropertyTable extra = {}) {
    PropertyTable props{{"state", static_cast<int>(state)}, {"first", first}, {"current", current}};
    // The computed deck goes in first so that a stack named "Deck" replaces it in the loop below.
    // The extra properties are merged last and can therefore override anything set before them.
    props.Set("Deck", Unplaced(stacks));
    for (const auto& [key, refs] : stacks) props.Set(key, refs);
    props.Merge(extra);
    return props;
}

// Every card of the deck that the given stacks leave, split in two piles.
std::map<std::string, StringArray> WithRestInPiles(std::map<std::string, StringArray> stacks) {
    // Taken before the piles grow, so the cards shared out below are exactly those the caller left
    // unnamed.
    const StringArray rest = Unplaced(stacks);
    // Integer division: 26 cards split 13 and 13, while an odd count would give the second pile
    // the extra card.
    const auto half = rest.begin() + static_cast<std::ptrdiff_t>(rest.size() / 2);
    stacks["Pile0"].insert(stacks["Pile0"].end(), rest.begin(), half);
    stacks["Pile1"].insert(stacks["Pile1"].end(), half, rest.end());
    // operator[] adds an empty deck when the caller named none and leaves a named one as it is.
    stacks["Deck"];
    return stacks;
}

// Helpers shared by the fixtures and the free tests. Cards and games are reached inside the With()
// of the device they belong to, while the state queries read what device 0 recorded.
class SevensTable : public GameTable<Game> {
public:
    SevensTable() : GameTable<Game>(GameName::Sdm) {}
    PropertyTable Room(std::int32_t seats, const std::vector<int>& botSeats, const PropertyTable& position,
                       std::int32_t speed = 0) const {
        return RoomProps(Props::Get(), seats, botSeats, position, speed);
    }

    // Looks the card up in the game of the given device, so the same name on two devices goes
    // through two separate games.
    Card& CardOf(std::size_t device, std::string_view name) {
        Card* card = devices[device].With([&] { return GameOf(device).GetCard(R(name)); });
        EXPECT_NE(card, nullptr) << name;
        return *card;
    }
    void Click(std::size_t device, std::string_view name) {
        devices[device].With([&] { Pointer::Click(CardOf(device, name)); });
    }
    // Drags the hand card onto the board and lets go there; false when the card could not be dragged.
    bool DropOnBoard(std::size_t device, std::string_view name) {
        // True means that a drag began and was let go over the board, not that the card was
        // played. Tests wait for a Played state to learn that.
        return devices[device].With([&] {
            SceneObject* dragged = Pointer::BeginDrag(CardOf(device, name));
            if (!dragged) return false;
            Pointer::Drag(*dragged, {10, 10});
            Pointer::EndDrag(*dragged, GameOf(device).Board);
            return true;
        });
    }
    // Either behaviour is enough for true, so a false result proves that the card can be neither
    // clicked nor dragged.
    bool HasAffordances(std::size_t device, std::string_view name) {
        Card& card = CardOf(device, name);
        return card.GetBehaviour<Clickable>() || card.GetBehaviour<Draggable>();
    }
    int Count(State state) { return RecorderOf(0).Count(state); }
    // Gives an empty table when the state was not recorded, so the expectations that follow fail
    // on missing values instead of calling back() on an empty list.
    PropertyTable LastOf(State state) {
        auto found = RecorderOf(0).States(state);
        return found.empty() ? PropertyTable{} : found.back();
    }
    // The count is a running total, not one since the call, and a total already reached returns at
    // once. That is why a test waits for Played 1 and, after two more cards, for Played 3.
    bool RunUntilCount(State state, int count, double seconds = 30) {
        return RunUntil([&] { return Count(state) >= count; }, seconds);
    }
    // The states written after the change at `from` on device 0, in order.
    std::vector<State> StatesSince(std::size_t from) {
        std::vector<State> states;
        const auto& changes = RecorderOf(0).Changes;
        // Changes that carry no "state" key, such as other property writes, are skipped.
        for (std::size_t i = from; i < changes.size(); ++i)
            if (auto s = changes[i].GetInt("state")) states.push_back(static_cast<State>(*s));
        return states;
    }
};

// ---- Two humans, one on each device: the rounds of the rules' example

class SevensTwoHumansTest : public ::testing::Test {
protected:
    void Open(const PropertyTable& position, std::int32_t speed = 0) {
        table.AddScreen(table.Add("south"));
        table.AddScreen(table.Add("north"));
        // Both devices are added before the table opens. The assertions then pin device 0 to seat
        // 0 and device 1 to seat 1, since the tests use the device index and the seat as one
        // number.
        table.Open(2, table.Room(2, {}, position, speed));
        ASSERT_EQ(table.Me(0)->Seat, 0);
        ASSERT_EQ(table.Me(1)->Seat, 1);
    }
    Game& GameOf(std::size_t device) { return table.GameOf(device); }

    SevensTable table;
};

TEST_F(SevensTwoHumansTest, TenOnTenSendsTheLeaderToHisDecisionAndHisSevenUnderTheAceEndsTheRoundForHim) {
    Open(Position(State::Play, 0, 0,
                  {{"Hand0", Refs({"TC", "7C", "9C", "JC"})}, {"Hand1", Refs({"TD", "AD", "8D", "QD"})}}));
    table.Click(0, "TC");
    ASSERT_TRUE(table.RunUntilCount(State::Played, 1, 5));
    EXPECT_EQ(table.LastOf(State::Played).GetString("card"), R("TC"));
    // The wait above ends as soon as device 0 records Played. The extra second lets the turn pass
    // to seat 1 before its card is clicked on the other device.
    table.Run(1);
    table.Click(1, "TD");
    ASSERT_TRUE(table.RunUntilCount(State::PlayOrSurrend, 1, 5));
    // The second Ten takes the round from the leader, so instead of ending it the game returns to
    // seat 0 for a decision: continue or give up.
    EXPECT_EQ(table.LastOf(State::PlayOrSurrend).GetInt("current"), 0);
    EXPECT_EQ(table.Count(State::RoundEnd), 0);

    // Only the leader's continuing card is offered; the others are grey and do nothing.
    ASSERT_TRUE(table.RunUntil([&] { return GameOf(0).AltActionButton.ActiveSelf(); }, 5));
    EXPECT_FALSE(GameOf(1).AltActionButton.ActiveSelf());
    EXPECT_TRUE(GameOf(0).Timer.Running());
    for (const char* grey : {"9C", "JC"}) {
        EXPECT_EQ(table.CardOf(0, grey).Color(), Color::Grey()) << grey;
        EXPECT_FALSE(table.HasAffordances(0, grey)) << grey;
    }
    EXPECT_EQ(table.CardOf(0, "7C").Color(), Color::White());
    EXPECT_TRUE(table.HasAffordances(0, "7C"));
    table.Click(0, "9C");
    EXPECT_FALSE(table.DropOnBoard(0, "JC"));
    table.Run(0.5);
    // The two Tens are the two cards counted. The click on the Nine and the refused drag of the
    // Jack must add nothing.
    EXPECT_EQ(table.Count(State::Played), 2);

    // He continues with the Seven: the grey cards turn white and the button goes.
    ASSERT_TRUE(table.DropOnBoard(0, "7C"));
    ASSERT_TRUE(table.RunUntilCount(State::Played, 3, 5));
    EXPECT_EQ(table.LastOf(State::Played).GetString("card"), R("7C"));
    for (const char* card : {"9C", "JC"}) EXPECT_EQ(table.CardOf(0, card).Color(), Color::White()) << card;
    EXPECT_FALSE(GameOf(0).AltActionButton.ActiveSelf());
    EXPECT_FALSE(GameOf(0).Timer.Running());
    // With the decision made, the board no longer accepts a drop, so a second card cannot follow
    // the Seven in the same turn.
    EXPECT_FALSE(GameOf(0).Board->GetBehaviour<Droppable>());

    // The Ace does not continue: the Seven's player holds the round, and back at him it ends.
    table.Run(1);
    table.Click(1, "AD");
    ASSERT_TRUE(table.RunUntilCount(State::RoundEnd, 1, 5));
    EXPECT_EQ(table.Count(State::PlayOrSurrend), 1);

    // The round goes to his pile with its three Tens and Aces; he leads the next round and both hands are
    // filled up to four again.
    ASSERT_TRUE(table.RunUntilCount(State::RoundStart, 1, 5));
    const PropertyTable roundStart = table.LastOf(State::RoundStart);
    EXPECT_EQ(Stack(roundStart, "Pile0"), Refs({"TC", "TD", "7C", "AD"}));
    EXPECT_EQ(Stack(roundStart, "Board"), StringArray{});
    EXPECT_EQ(roundStart.GetInt("first"), 0);
    EXPECT_EQ(roundStart.GetInt("current"), 0);
    EXPECT_FALSE(roundStart.Contains("last"));
    // TC, TD and AD are the valuables among the four cards, hence +3. Each device works out the
    // text for itself, so both are checked.
    for (std::size_t device = 0; device < 2; ++device)
        EXPECT_TRUE(table.RunUntil([&] { return GameOf(device).FirstPileText.Value() == "+3"; }, 5))
            << device;
    EXPECT_EQ(GameOf(0).SecondPileText.Value(), "");
    // The pile text is temporary and must have gone about a second after it was seen.
    table.Run(1.1);
    EXPECT_EQ(GameOf(0).FirstPileText.Value(), "");
    // The hands began with four cards each and 24 in the deck. Each seat played two, so the refill
    // takes four cards and leaves 20.
    const PropertyTable dealt = table.RecorderOf(0).States(State::Play).back();
    EXPECT_EQ(Stack(dealt, "Hand0").size(), 4u);
    EXPECT_EQ(Stack(dealt, "Hand1").size(), 4u);
    EXPECT_EQ(Stack(dealt, "Deck").size(), 20u);
    for (std::size_t device = 0; device < 2; ++device) EXPECT_EQ(GameOf(device).Disagreements(), 0) << device;
}

TEST_F(SevensTwoHumansTest,
       ALeaderWithNothingToContinueGivesUpAfterTwoToTurnTimeLessOneSecondsWhileOthersWatch) {
    Open(Position(
        State::PlayOrSurrend, 0, 0,
        {{"Board", Refs({"TC", "TD"})}, {"Hand0", Refs({"8C", "9C"})}, {"Hand1", Refs({"8D", "9D"})}}));
    // Read from the simulated clock, so the measured wait does not depend on how fast the test
    // runs.
    const double start = table.devices[0].Now();
    ASSERT_TRUE(table.RunUntilCount(State::Surrended, 1, 15));
    const double waited = table.devices[0].Now() - start;
    // The turn time is 10 seconds at speed 0, so the wait must fall between 2 and 9 seconds. The
    // margins of 0.1 and 0.2 absorb the steps of the clock, and the 15 seconds allowed above leave
    // room to measure a late surrender.
    EXPECT_GE(waited, 2.0 - 0.1);
    EXPECT_LE(waited, GameOf(0).TurnTime - 1 + 0.2);
    EXPECT_FALSE(GameOf(0).AltActionButton.ActiveSelf());
    ASSERT_TRUE(table.RunUntilCount(State::RoundStart, 1, 5));
    // The round stays with the seat that held it, who leads the next one.
    EXPECT_EQ(table.LastOf(State::RoundStart).GetInt("first"), 1);
    EXPECT_EQ(Stack(table.LastOf(State::RoundStart), "Pile1"), Refs({"TC", "TD"}));
}

TEST_F(SevensTwoHumansTest, WhenTheLeaderLeavesDuringHisDecisionTheMasterClientsComputerPlayerDecidesForHim) {
    // Seat 1 led the Nine and seat 0 took the round with the other Nine.
    Open(Position(
        State::PlayOrSurrend, 1, 1,
        {{"Board", Refs({"9C", "9D"})}, {"Hand0", Refs({"8D", "JD"})}, {"Hand1", Refs({"7S", "9H"})}}));
    // The button on the leader's own device shows that his decision has begun, so leaving now
    // falls in the middle of it.
    ASSERT_TRUE(table.RunUntil([&] { return GameOf(1).AltActionButton.ActiveSelf(); }, 5));
    table.devices[1].With([&] { table.screens[1].rum->LeaveRoom(); });
    Player* seat1 = nullptr;
    ASSERT_TRUE(table.RunUntil(
        [&] {
            // The player is looked up again on each pass, inside device 0's context, and the last
            // pointer found is reused for the click below.
            seat1 = table.devices[0].With([] { return Rum::Players()[1]; });
            return seat1->ReplaceWithBotButton.ActiveSelf();
        },
        5));
    // Everyone waits for the absent human.
    table.Run(30);
    // Thirty seconds are three full turns at speed 0, so a timeout acting for the absent leader
    // would have shown up as a Played or Surrended state by now.
    EXPECT_EQ(table.Count(State::Played) + table.Count(State::Surrended), 0);
    table.devices[0].With([&] { seat1->ReplaceWithBotButton.Click(); });
    // The computer continues with the round's rank rather than its Seven.
    ASSERT_TRUE(table.RunUntilCount(State::Played, 1, 5));
    EXPECT_EQ(table.LastOf(State::Played).GetString("card"), R("9H"));
    EXPECT_EQ(GameOf(0).Disagreements(), 0);
}

// ---- One human with computer players

class SevensHumanTest : public ::testing::Test {
protected:
    void Open(std::int32_t seats, const PropertyTable& position, std::int32_t speed = 0) {
        // Seats from 1 up belong to the computer: four seats give bots 1, 2 and 3 and leave seat 0
        // to the human.
        std::vector<int> bots;
        for (int seat = 1; seat < seats; ++seat) bots.push_back(seat);
        table.AddScreen(table.Add("human"));
        table.Open(seats, table.Room(seats, bots, position, speed));
        ASSERT_EQ(table.Me(0)->Seat, 0);
    }
    Game& TheGame() { return table.GameOf(0); }

    SevensTable table;
};

TEST_F(SevensHumanTest, InFourTheRoundHeldByTheLeadersPartnerEndsWithoutADecision) {
    Open(4, Position(State::Play, 0, 0,
                     {{"Hand0", Refs({"9C", "8C"})},
                      {"Hand1", Refs({"8D", "KD"})},
                      {"Hand2", Refs({"8H", "9H"})},
                      {"Hand3", Refs({"JS", "QS"})}}));
    // Taken before the click, so states recorded while the table was opening stay out of the
    // sequence compared below.
    const std::size_t from = table.RecorderOf(0).Changes.size();
    table.Click(0, "9C");
    ASSERT_TRUE(table.RunUntilCount(State::RoundStart, 1, 20));
    // Neither follower can take the round; the partner's last card is the Nine.
    std::vector<State> states = table.StatesSince(from);
    // Four Played states with three Play states between them, then RoundEnd and RoundStart, make
    // nine. Whatever was recorded after the new round began is cut off.
    states.resize(9);
    EXPECT_EQ(states,
              (std::vector<State>{State::Played, State::Play, State::Played, State::Play, State::Played,
                                  State::Play, State::Played, State::RoundEnd, State::RoundStart}));
    const PropertyTable roundStart = table.LastOf(State::RoundStart);
    // Seats 0 and 2 share the first pile. The Nine of Hearts from seat 2 matches the lead and
    // holds the round, so the pile is the leader's team's while the next lead goes to seat 2
    // itself.
    EXPECT_EQ(Stack(roundStart, "Pile0"), Refs({"9C", "KD", "9H", "QS"}));
    EXPECT_EQ(roundStart.GetInt("first"), 2);
    EXPECT_EQ(roundStart.GetInt("current"), 2);
    EXPECT_EQ(TheGame().Disagreements(), 0);
}

TEST_F(SevensHumanTest, TheRefillSharesOutADeckThatCannotFillEveryHandFromTheLeaderOn) {
    // Two hands of one card and four cards left: three each would need six, so each gets two.
    Open(2, Position(State::RoundStart, 1, 1,
                     WithRestInPiles({{"Hand0", Refs({"8C"})},
                                      {"Hand1", Refs({"8D"})},
                                      {"Deck", Refs({"9C", "9D", "9H", "9S"})}})));
    ASSERT_TRUE(table.RunUntilCount(State::Play, 1, 5));
    const PropertyTable dealt = table.LastOf(State::Play);
    // Seat 1 leads and takes its two cards in one go from the front of the deck, 9C and 9D. Seat 0
    // then gets 9H and 9S, so the cards are not dealt in turns.
    EXPECT_EQ(Stack(dealt, "Hand1"), Refs({"8D", "9C", "9D"}));
    EXPECT_EQ(Stack(dealt, "Hand0"), Refs({"8C", "9H", "9S"}));
    EXPECT_EQ(Stack(dealt, "Deck"), StringArray{});
    // Lets the game run on after the deal, so the comparison also covers what the table does with
    // the refilled hands.
    table.Run(3);
    EXPECT_EQ(TheGame().Disagreements(), 0);
}

TEST_F(SevensHumanTest, TheRoundThatEmptiesHandsAndDeckCountsOneMoreAndWritesLastInsteadOfTheLead) {
    // The Seven of the leader's partner (in two, the other seat) holds the round.
    Open(2, Position(State::RoundEnd, 1, 1, WithRestInPiles({{"Board", Refs({"8D", "7C", "AC", "9S"})}})));
    ASSERT_TRUE(table.RunUntilCount(State::GameEnd, 1, 5));
    const PropertyTable end = table.LastOf(State::GameEnd);
    // Seat 1 led the Eight, so the second card, the Seven, came from seat 0. Seat 0 holds the
    // round and is written as its last winner.
    EXPECT_EQ(end.GetInt("last"), 0);
    EXPECT_FALSE(end.Contains("first"));
    EXPECT_FALSE(end.Contains("current"));
    // The board leaves 28 cards, 14 for each pile. The round's four are added behind the 14
    // already in the first pile, so they are looked for at its end.
    const StringArray pile0 = Stack(end, "Pile0");
    EXPECT_EQ(StringArray(pile0.end() - 4, pile0.end()), Refs({"8D", "7C", "AC", "9S"}));
    // One Ace and the last round.
    EXPECT_TRUE(table.RunUntil([&] { return TheGame().FirstPileText.Value() == "+2"; }, 3));
    EXPECT_EQ(TheGame().Disagreements(), 0);
}

TEST_F(SevensHumanTest, WhenTheTimeRunsOutTheHumanPlaysHisLastCardOrGivesTheRoundUp) {
    for (std::int32_t speed : {0, 1}) {
        // A new table for each speed, because the fixture's own table is opened once, further
        // down, for the decision.
        SevensTable play;
        play.AddScreen(play.Add("human"));
        play.Open(2, play.Room(2, {1},
                               Position(State::Play, 0, 0,
                                        {{"Hand0", Refs({"8C", "9C"})}, {"Hand1", Refs({"8D", "9D"})}}),
                               speed));
        // Speed 0 gives turns of ten seconds and any other value four.
        const int turnTime = speed != 0 ? 4 : 10;
        EXPECT_EQ(play.GameOf(0).TurnTime, turnTime);
        // Stopping half a second short proves that nothing is played early. The card must then
        // fall within the next 1.5 seconds.
        play.Run(turnTime - 0.5);
        EXPECT_EQ(play.Count(State::Played), 0) << speed;
        ASSERT_TRUE(play.RunUntilCount(State::Played, 1, 1.5)) << speed;
        // The Eight stands first in the hand and the Nine last, so this tells the last card from
        // the first.
        EXPECT_EQ(play.LastOf(State::Played).GetString("card"), R("9C"));
        EXPECT_FALSE(play.HasAffordances(0, "8C"));
    }

    // The same timeout in the other human state. The Seven could continue the round, yet running
    // out of time gives the round up instead of playing it.
    Open(2,
         Position(
             State::PlayOrSurrend, 0, 0,
             {{"Board", Refs({"TC", "TD"})}, {"Hand0", Refs({"7C", "9C"})}, {"Hand1", Refs({"8D", "9D"})}}));
    ASSERT_TRUE(table.RunUntil([&] { return TheGame().AltActionButton.ActiveSelf(); }, 2));
    table.Run(TheGame().TurnTime - 0.5);
    EXPECT_EQ(table.Count(State::Surrended), 0);
    ASSERT_TRUE(table.RunUntilCount(State::Surrended, 1, 1.5));
    EXPECT_EQ(table.Count(State::Played), 0);
    EXPECT_EQ(table.CardOf(0, "9C").Color(), Color::White());
    EXPECT_FALSE(TheGame().AltActionButton.ActiveSelf());
    // The Seven had been on offer during the decision, so its affordances must be taken away along
    // with the button.
    EXPECT_FALSE(table.HasAffordances(0, "7C"));
}

TEST_F(SevensHumanTest, TheSurrenderButtonGivesTheRoundUp) {
    Open(2,
         Position(
             State::PlayOrSurrend, 0, 0,
             {{"Board", Refs({"TC", "TD"})}, {"Hand0", Refs({"7C", "9C"})}, {"Hand1", Refs({"8D", "9D"})}}));
    ASSERT_TRUE(table.RunUntil([&] { return TheGame().AltActionButton.ActiveSelf(); }, 2));
    // Clicked as soon as the button shows, long before the turn's ten seconds are over, so the
    // surrender comes from the click and not from the timeout.
    table.devices[0].With([&] { TheGame().AltActionButton.Click(); });
    ASSERT_TRUE(table.RunUntilCount(State::RoundStart, 1, 5));
    EXPECT_EQ(table.Count(State::Surrended), 1);
    EXPECT_EQ(table.Count(State::Played), 0);
    EXPECT_EQ(table.CardOf(0, "9C").Color(), Color::White());
    // The second Ten on the board belongs to seat 1, which held the round and therefore leads the
    // next one.
    EXPECT_EQ(table.LastOf(State::RoundStart).GetInt("first"), 1);
}

TEST_F(SevensHumanTest, ALeaderWithNothingToContinueAmongComputerPlayersGivesUpAfterTheirWait) {
    Open(2,
         Position(
             State::PlayOrSurrend, 0, 0,
             {{"Board", Refs({"TC", "TD"})}, {"Hand0", Refs({"8C", "9C"})}, {"Hand1", Refs({"8D", "9D"})}}));
    const double start = table.devices[0].Now();
    ASSERT_TRUE(table.RunUntilCount(State::Surrended, 1, 5));
    // Against computer players the wait is a fixed half second, far below the 2 to 9 seconds used
    // when another human is at the table.
    EXPECT_NEAR(table.devices[0].Now() - start, 0.5, 0.1);
    EXPECT_FALSE(table.HasAffordances(0, "8C"));
}

TEST_F(SevensHumanTest, AComputerLeaderWithTheRoundsRankContinuesWithItBeforeItsSeven) {
    Open(2,
         Position(
             State::PlayOrSurrend, 1, 1,
             {{"Board", Refs({"TC", "TD"})}, {"Hand0", Refs({"8D", "9D"})}, {"Hand1", Refs({"7C", "TH"})}}));
    ASSERT_TRUE(table.RunUntilCount(State::Played, 1, 5));
    // The Seven stands first in the hand and would also continue the round, so a simple choice of
    // the first playable card would fail here.
    EXPECT_EQ(table.LastOf(State::Played).GetString("card"), R("TH"));
}

TEST_F(SevensHumanTest, APlayedCardThatIsNotInTheHandOnTurnIsRefusedAndAStateOutsideTheTableIsAnError) {
    LogCapture* log = nullptr;
    std::unique_ptr<LogCapture> capture;
    table.AddScreen(table.Add("human"));
    // The capture is in place before the table opens, because the crafted Played state is handled
    // from then on and its log line would otherwise be missed. It is created and released inside
    // device 0's With().
    table.devices[0].With([&] {
        capture = std::make_unique<LogCapture>();
        log = capture.get();
    });
    table.Open(2, table.Room(2, {1},
                             Position(State::Played, 0, 0, {{"Hand0", Refs({"8C"})}, {"Hand1", Refs({"8D"})}},
                                      {{"card", R("8D")}})));
    table.Run(1);
    // The position names seat 1's Eight while seat 0 is on turn. Without a following Play state
    // the game has not moved on from the refused card.
    EXPECT_EQ(table.Count(State::Play), 0);
    // find() must return 0, so the text has to start the log line and not merely occur in it.
    EXPECT_TRUE(std::any_of(log->Lines().begin(), log->Lines().end(),
                            [](const std::string& line) { return line.find("Played: 1-6") == 0; }));
    table.devices[0].With([&] {
        // Called on the game directly, so the exception reaches the test. State 9 lies outside the
        // state table, while the second call has a valid state and a card that cannot be parsed.
        EXPECT_THROW(TheGame().OnRoomPropertiesChanged({{"state", 9}}), std::out_of_range);
        EXPECT_THROW(
            TheGame().OnRoomPropertiesChanged({{"state", static_cast<int>(State::Played)}, {"card", "x"}}),
            std::invalid_argument);
        capture.reset();
    });
}

// ---- The end of a game

TEST(SevensGameEnd, TheTeamWithMoreThanHalfTheValuablesOrOnAnEqualShareTheLastRoundsTeamWinsAPointEach) {
    // The eight valuables and 24 plain cards make up the whole deck. Each case cuts both lists at
    // a given point and gives the front parts to the first pile.
    const StringArray valuables = Refs({"TC", "TD", "TH", "TS", "AC", "AD", "AH", "AS"});
    const StringArray plain = Refs({"7C", "8C", "9C", "JC", "QC", "KC", "7D", "8D", "9D", "JD", "QD", "KD",
                                    "7H", "8H", "9H", "JH", "QH", "KH", "7S", "8S", "9S", "JS", "QS", "KS"});
    struct Case {
        const char* what;
        int seats;
        int firstValuables, firstPlain;
        int last;
        std::vector<int> winners;
    };
    // In the cases without an equal share the last round belongs to the losing team, so a game
    // that let it decide too early would fail them. In the two 4:4 cases the same field names the
    // winner.
    const Case cases[] = {
        {"5:3", 2, 5, 10, 1, {0}},
        {"3:5", 4, 3, 14, 0, {1, 3}},
        {"8:0", 4, 8, 2, 1, {0, 2}},
        {"every card", 2, 0, 0, 0, {1}},
        {"4:4, last in the second team", 4, 4, 12, 3, {1, 3}},
        {"4:4, last in the first team", 2, 4, 12, 0, {0}},
    };
    for (const auto& c : cases) {
        // For the 5:3 case the first pile gets 5 valuables and 10 plain cards, 15 in all, and the
        // second the other 17.
        StringArray pile0(valuables.begin(), valuables.begin() + c.firstValuables);
        pile0.insert(pile0.end(), plain.begin(), plain.begin() + c.firstPlain);
        StringArray pile1(valuables.begin() + c.firstValuables, valuables.end());
        pile1.insert(pile1.end(), plain.begin() + c.firstPlain, plain.end());

        SevensTable table;
        table.AddScreen(table.Add("human"));
        std::vector<int> bots;
        for (int seat = 1; seat < c.seats; ++seat) bots.push_back(seat);
        table.Open(c.seats, table.Room(c.seats, bots,
                                       Position(State::GameEnd, 0, 0,
                                                {{"Pile0", pile0}, {"Pile1", pile1}, {"Deck", {}}},
                                                {{"last", c.last}})));
        ASSERT_TRUE(table.RunUntilCount(State::GameStart, 1, 5)) << c.what;
        const PropertyTable next = table.LastOf(State::GameStart);
        // The winners are listed by rising seat, so the front one is the seat expected to lead the
        // next game.
        EXPECT_EQ(next.GetInt("first"), c.winners.front()) << c.what;
        EXPECT_EQ(next.GetInt("current"), c.winners.front()) << c.what;
        EXPECT_FALSE(next.Contains("last")) << c.what;
        StringArray deck = pile0;
        deck.insert(deck.end(), pile1.begin(), pile1.end());
        // Compared in order, so the deck in this write must still be unshuffled.
        EXPECT_EQ(Stack(next, "Deck"), deck) << c.what << ": the first pile's cards come first";
        EXPECT_EQ(Stack(next, "Pile0"), StringArray{}) << c.what;
        EXPECT_EQ(Stack(next, "Pile1"), StringArray{}) << c.what;
        // One point to every winner, shown on the table, and the winners tinted for two seconds.
        table.Run(1);
        for (int seat = 0; seat < c.seats; ++seat) {
            const bool won = std::count(c.winners.begin(), c.winners.end(), seat) > 0;
            EXPECT_EQ(next.GetInt(Player::PropPoints(seat)), won ? 1 : 0) << c.what << " seat " << seat;
            const Player* player =
                table.devices[0].With([&] { return Rum::Players()[static_cast<std::size_t>(seat)]; });
            EXPECT_EQ(player->Points, won ? 1 : 0) << c.what << " seat " << seat;
            // Comparing the two flags checks both sides at once: winners must be tinted and the
            // others must not.
            EXPECT_EQ(player->StateImage.Color() == WinnerColor, won) << c.what << " seat " << seat;
        }
        // Together with the second above this makes 2.2 seconds since the new game was seen, just
        // past the two seconds of the tint.
        table.Run(1.2);
        for (int seat : c.winners)
            EXPECT_NE(table.devices[0]
                          .With([&] { return Rum::Players()[static_cast<std::size_t>(seat)]; })
                          ->StateImage.Color(),
                      WinnerColor)
                << c.what;
        EXPECT_EQ(table.GameOf(0).Disagreements(), 0) << c.what;
    }
}

TEST(SevensGameEnd, GetTeamWonAndTypeReadsTheTeamPiles) {
    SevensTable table;
    table.AddScreen(table.Add("human"));
    table.Open(
        2, table.Room(2, {1},
                      Position(State::Play, 0, 0,
                               {{"Pile0", Refs({"TC", "TD", "AH", "8C"})}, {"Pile1", Refs({"TS", "9C"})}})));
    table.devices[0].With([&] {
        // Both results start with values other than the expected ones, so a call that wrote
        // nothing would be noticed.
        std::optional<Team> team;
        Sevens::WonType type = Sevens::WonType::AllCards;
        Sevens::GameEnd::GetTeamWonAndType(table.GameOf(0).TeamsPile, team, type);
        // Three valuables against one. The other four are still outside the piles, so the majority
        // is taken among the cards already won and not out of all eight.
        EXPECT_EQ(team, Team::First);
        EXPECT_EQ(type, Sevens::WonType::MostOfValuables);
    });
}

// ---- Whole games

// Replays a device's received changes over the room's creation properties and checks every game: at the
// arrival of GameEnd the piles hold every card; the next GameStart gives each winner one point and is led
// by the winners' first seat.
struct ScoreAudit {
    int games = 0;
    // Collected instead of asserted on the spot, so the caller can compare the whole list with an
    // empty one and see all failures of a run together.
    std::vector<std::string> failures;

    void Run(PropertyTable room, const std::vector<PropertyTable>& changes, int seats) {
        // A flag beside a plain team rather than an optional: GCC 12 at -O2 misreads the optional as
        // maybe uninitialised.
        bool ended = false;
        Team winner = Team::First;
        for (const auto& change : changes) {
            // The points arrive in the same change as the new GameStart, so the award can only be
            // found as the difference from a copy made before the merge.
            const PropertyTable before = room;
            room.Merge(change);
            const auto state = change.GetInt("state");
            // The change is already merged at this point, so later checks see its values even
            // though it is not checked itself.
            if (!state) continue;
            // Each change with a state must leave 32 cards across the eight stacks, which catches
            // a card lost or held twice in any move. In a game for two the missing hands count as
            // zero.
            std::size_t cards = 0;
            for (const char* key : {"Deck", "Board", "Pile0", "Pile1", "Hand0", "Hand1", "Hand2", "Hand3"})
                cards += Stack(room, key).size();
            if (cards != 32) Fail("the table holds " + std::to_string(cards) + " cards");
            if (*state == static_cast<int>(State::GameEnd)) {
                const auto [team, type] = Rules::TeamWonAndType(
                    {{Team::First, Ids(Stack(room, "Pile0"))}, {Team::Second, Ids(Stack(room, "Pile1"))}});
                // On an equal share the rules name no team, and the seat that won the last round
                // decides through its team.
                winner = team.value_or(TeamOfSeat(room.GetInt("last").value_or(0)));
                ended = true;
            } else if (*state == static_cast<int>(State::GameStart) && ended) {
                // Reached when a GameEnd came before, so the start that opens the first game is
                // neither counted nor checked for points.
                ++games;
                for (int seat = 0; seat < seats; ++seat) {
                    const auto key = Player::PropPoints(seat);
                    // A seat without a points entry counts as 0, which covers the first award of a
                    // new room.
                    const int award = room.GetInt(key).value_or(0) - before.GetInt(key).value_or(0);
                    if (award != (TeamOfSeat(seat) == winner ? 1 : 0))
                        Fail("seat " + std::to_string(seat) + " got " + std::to_string(award));
                }
                // The team's number doubles as its first seat: 0 for the first team and 1 for the
                // second.
                if (room.GetInt("first") != static_cast<int>(winner))
                    Fail("the next game is led by the wrong seat");
                if (Stack(room, "Deck").size() != 32) Fail("the deck is not whole");
                // Cleared so that the next award is checked only after another GameEnd.
                ended = false;
            }
        }
    }
    void Fail(const std::string& why) {
        failures.push_back("game " + std::to_string(games + 1) + ": " + why);
    }
};

TEST(SevensGames, OfflineGamesWithAnIdleHumanAgreeWithTheRoomAndAwardTheWinnersOnePointEach) {
    for (int seats : {2, 4}) {
        SevensTable offline;
        offline.AddScreen(offline.AddOffline("solo"));
        // No position is given, so the game begins from the room's own starting properties. Speed
        // 1 shortens each turn to four seconds. The same table is kept as the base for the audit's
        // replay.
        const PropertyTable initial = offline.Room(seats, {}, {}, 1);
        offline.Open(seats, initial);
        // The human never moves: each of his turns ends with the timeout's move. Long frames keep the
        // many timeouts cheap; every wait is on the clock, so they change nothing else.
        for (int frame = 0; frame < 100000 && offline.Count(State::GameStart) <= 2; ++frame)
            offline.Step(0.1);
        // The loop gives up after 100000 frames of 0.1, or 10000 simulated seconds. Three starts
        // cover at least two finished games, even if the first of them opened the table.
        ASSERT_GT(offline.Count(State::GameStart), 2) << seats;
        EXPECT_EQ(offline.GameOf(0).Disagreements(), 0) << seats;
        ScoreAudit audit;
        audit.Run(initial, offline.RecorderOf(0).Changes, seats);
        EXPECT_EQ(audit.failures, std::vector<std::string>{}) << seats;
        EXPECT_GE(audit.games, 2) << seats;
        // Makes sure that these games really passed through the leader's decision, since the
        // checks above would also hold without it.
        EXPECT_GT(offline.Count(State::PlayOrSurrend), 0) << seats;
    }
}

}  // namespace
}  // namespace cardroom::test
