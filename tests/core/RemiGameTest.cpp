// Remi's states on the simulated clock: the deal, the turns of humans and computer players, the refill of
// the deck, the melding phase (the opening, lay-offs, the card taken from the board, the discard), going out
// and the scores, and the tables on which nothing can be taken; whole games and crafted positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>

#include "Cards/Card.h"
#include "Cards/Clickable.h"
#include "Cards/Draggable.h"
#include "Cards/Droppable.h"
#include "Cards/Pointer.h"
#include "Extensions/ListExtensions.h"
#include "Games/BotLevel.h"
#include "Games/Remi/States/Play.h"
#include "Games/Remi/States/Take.h"
#include "Platform/Log.h"
#include "RemiTable.h"
#include "UI/AlertDialog.h"
#include "UI/SharedDialogs.h"
#include "Utils/SubtractiveRandom.h"

namespace cardroom::test {
namespace {

using Remi::Game;
using Remi::State;

// Copies `count` cards from index `from` on. The iterator arithmetic has no bounds check, so `from
// + count` must not exceed the size: with 52 cards, 20 and 32 reach exactly the end. The casts
// turn unsigned positions into the signed type that iterators add.
StringArray Slice(const StringArray& cards, std::size_t from, std::size_t count) {
    return StringArray(cards.begin() + static_cast<std::ptrdiff_t>(from),
                       cards.begin() + static_cast<std::ptrdiff_t>(from + count));
}

// Gives a copy of the newest recorded write of the state, or nothing when there is none. It
// searches the whole recording, so an older write still answers after a gesture that wrote
// nothing. Callers that dereference the result at once must first make sure that a write exists.
std::optional<PropertyTable> Last(const StateRecorder& recorder, State state) {
    auto found = recorder.States(state);
    if (found.empty()) return std::nullopt;
    return found.back();
}

// ---- The deal

struct DealCase {
    int seats;
    int current;
    // The size before the extra card. Together the parts make 52: for two seats 2 * 10 + 1 + 1 +
    // 30, for four seats 4 * 7 + 1 + 1 + 22.
    std::size_t hand;
    std::size_t deck;
};

// The expected deal is computed: the test reads the seed from the recorded shuffle, repeats that
// shuffle on the serialized deck and cuts the result itself. A change in the order of cutting, or
// in how the shuffle draws its random numbers, therefore has to be made on both sides.
TEST(RemiDeal, EachHandGetsItsCardsFromThePlayerOnTurnWhoGetsOneMoreAndOneCardOpensTheBoard) {
    for (const DealCase c :
         {DealCase{2, 0, 10, 30}, DealCase{2, 1, 10, 30}, DealCase{4, 0, 7, 22}, DealCase{4, 2, 7, 22}}) {
        SCOPED_TRACE(testing::Message() << c.seats << " seats, seat " << c.current << " on turn");
        RemiTable table;
        table.AddScreen(table.Add("human"));
        std::vector<int> bots;
        // Seat 0 stays with the human, the other seats go to computer players.
        for (int seat = 1; seat < c.seats; ++seat) bots.push_back(seat);
        ASSERT_TRUE(table.Start(c.seats, table.RemiProps(c.seats, bots, {{"current", c.current}})));
        ASSERT_TRUE(table.RunUntil([&] { return table.RecorderOf(0).Count(State::Play) > 0; }, 10));

        // The deal is the shuffled deck cut in order: the hands from the player on turn going right, his
        // extra card, the board's card, and the rest stays in the deck.
        const auto seed = table.RecorderOf(0).States(State::Shuffle).front().GetInt("seed");
        // Must stop the test when the seed is missing, since the generator below is built from the
        // dereferenced value.
        ASSERT_TRUE(seed);
        StringArray shuffled = Remi::Props::GetSerializedDeck();
        SubtractiveRandom random(*seed);
        ListExtensions::Shuffle(shuffled, random);
        // The player on turn begins by discarding: the deal leads to his melding phase, not to a Take.
        const PropertyTable deal = table.RecorderOf(0).States(State::Play).front();
        EXPECT_EQ(table.RecorderOf(0).Count(State::Take), 0);
        std::size_t at = 0;
        for (int i = 0; i < c.seats; ++i) {
            // Cutting starts at the player on turn and wraps round. With four seats and seat 2 on
            // turn the order is 2, 3, 0, 1, so seat 0 gets the cards at 14 to 20.
            const int seat = (c.current + i) % c.seats;
            StringArray expected = Slice(shuffled, at, c.hand);
            at += c.hand;
            // The extra card lies behind all the hands, at index 20 for two seats and 28 for four,
            // and it is appended, so it is the last card of that hand.
            if (seat == c.current) expected.push_back(shuffled[c.hand * static_cast<std::size_t>(c.seats)]);
            EXPECT_EQ(deal.GetStringArray("Hand" + std::to_string(seat)), expected) << "seat " << seat;
        }
        // Steps over the extra card. With two seats `at` goes from 20 to 21: the board gets card
        // 21 and the deck starts at 22, which leaves 30 cards.
        at += 1;
        EXPECT_EQ(deal.GetStringArray("Board"), Slice(shuffled, at, 1));
        EXPECT_EQ(deal.GetStringArray("Deck"), Slice(shuffled, at + 1, c.deck));
        EXPECT_FALSE(deal.Contains("current")) << "the player on turn after the deal is the one before it";
        EXPECT_EQ(table.GameOf(0).Disagreements(), 0);

        // Every device lays the cards out as the room has them: the deck's last card drawn on top.
        table.Run(30);
        const CardStack& deck = *table.GameOf(0).Deck;
        // Without this check two empty lists would pass the comparison that follows.
        ASSERT_FALSE(deck.Cards.empty());
        EXPECT_EQ(deck.Children(), std::vector<SceneObject*>(deck.Cards.begin(), deck.Cards.end()));
    }
}

// The limits are read from the game right after the start, without waiting for them to pass. The
// timeout tests further down build on these values, so a changed limit shows here first.
TEST(RemiDeal, ATakeHasSixSecondsAtNormalSpeedAndFourWhenFastAndEachMeldingMoveThirtyOrTwenty) {
    for (const auto& [speed, take, meld] : {std::tuple{0, 6, 30}, std::tuple{1, 4, 20}}) {
        RemiTable table;
        table.AddScreen(table.Add("human"));
        ASSERT_TRUE(table.Start(2, table.RemiProps(2, {1}, {}, speed)));
        EXPECT_EQ(table.GameOf(0).TurnTime, take) << speed;
        EXPECT_EQ(table.GameOf(0).MeldTime, meld) << speed;
    }
}

// ---- The human's turn

// This device's human in seat 0 on a crafted table, and his gestures.
class RemiHumanSeat {
public:
    Remi::Game& Game() { return table.GameOf(0); }
    // Finds a card by its "suit-rank" reference within the device. The pointer is dereferenced
    // without a check, so the reference must name a card that the game has.
    Card& C(const std::string& ref) {
        return *table.devices[0].With([&] { return Game().GetCard(ref); });
    }
    // The click is sent whether or not the card is on offer, which lets the tests show that a
    // click on any other card has no effect.
    void Click(const std::string& ref) {
        table.devices[0].With([&] { Pointer::Click(C(ref)); });
    }
    // Drags the card and lets go over `target`.
    void Drag(const std::string& ref, SceneObject* target) {
        // ASSERT_NE returns from this lambda only. When the drag cannot begin, the move and the
        // drop are skipped, but the calling test goes on with the failure recorded. A null
        // `target` means letting go over nothing.
        table.devices[0].With([&] {
            SceneObject* dragged = Pointer::BeginDrag(C(ref));
            ASSERT_NE(dragged, nullptr) << ref;
            Pointer::Drag(*dragged, {10, 10});
            Pointer::EndDrag(*dragged, target);
        });
    }

    RemiTable table;
    // Set by the derived constructors, because the ASSERT macros of GoogleTest cannot be used in a
    // constructor. Tests check it before anything else, as the turn objects they use next can be
    // null when the start failed.
    bool ok = false;
};

// The human against a computer player, on turn with the deck and the board crafted.
class RemiHumanTurn : public RemiHumanSeat {
public:
    // Seat 0 is on turn in State::Take. `stacks` lists the cards that matter to the test and
    // `rest` names the stack that gets the others.
    RemiHumanTurn(std::map<std::string, StringArray> stacks, const std::string& rest = "Hand1",
                  std::int32_t speed = 0) {
        table.AddScreen(table.Add("human"));
        // Starting the table does not yet put the human on turn, so the constructor also waits for
        // the turn to exist. The && skips that wait when the start itself failed.
        ok = table.Start(2,
                         table.RemiProps(2, {1}, RemiTable::Position(State::Take, 0, stacks, rest), speed)) &&
             table.RunUntil([&] { return Game().HumanTurn() != nullptr; }, 5);
    }
    // The card the human took, after a frame.
    std::optional<std::string> Took() {
        table.Step();
        // Nothing found means that no card has been taken since the table started, not just since
        // the last gesture.
        auto took = Last(table.RecorderOf(0), State::Took);
        if (!took) return std::nullopt;
        return took->GetString(Game::PropTookCard);
    }
    StringArray Offered() {
        // Keeps the order of the offer, in which the deck's top comes before the board's. Without
        // a turn the list is empty too, so an empty result does not tell the two cases apart.
        StringArray refs;
        if (Remi::Take* take = Game().HumanTurn())
            for (const Card* card : take->Offered()) refs.push_back(card->Name());
        return refs;
    }
    // Checks what a turn hands out in order to take a card: the behaviours on the cards of both
    // stacks, the dimmed hand, the hand as a place to drop on, the button with its handler, and
    // the timer. The whole stacks are walked, so a behaviour left on a covered card is noticed as
    // well.
    bool AffordancesGone() {
        for (const CardStack* stack : {Game().Deck, Game().Board})
            for (const Card* card : stack->Cards)
                if (card->GetBehaviour<Clickable>() || card->GetBehaviour<Draggable>()) return false;
        for (const Card* card : table.Me(0)->Hand->Cards)
            if (card->Color() != Color::White()) return false;
        return !table.Me(0)->Hand->GetBehaviour<Droppable>() && !Game().AltActionButton.ActiveSelf() &&
               Game().AltActionButton.OnClick.Count() == 0 && !Game().Timer.Running();
    }
};

// The last card of a list is the top of its stack: 0-2 here and 1-1 on the board below. The first
// and the last card differ on purpose of the checks, since the classic computer player takes the
// first.
const StringArray Deck3{"0-0", "0-1", "0-2"};
const StringArray Board2{"1-0", "1-1"};

TEST(RemiHumanTurn, TheTopOfTheDeckAndTheTopOfTheBoardAreOfferedAndTheButtonAndTheTimerRun) {
    RemiHumanTurn turn({{"Deck", Deck3}, {"Board", Board2}, {"Hand0", {"3-0"}}});
    ASSERT_TRUE(turn.ok);
    EXPECT_EQ(turn.Offered(), (StringArray{"0-2", "1-1"}));
    // Both behaviours are checked on their own, because a card with one of them would still answer
    // to one kind of gesture.
    for (const char* ref : {"0-2", "1-1"}) {
        EXPECT_NE(turn.C(ref).GetBehaviour<Draggable>(), nullptr) << ref;
        EXPECT_NE(turn.C(ref).GetBehaviour<Clickable>(), nullptr) << ref;
    }
    for (const char* ref : {"0-0", "0-1", "1-0", "3-0"}) {
        EXPECT_EQ(turn.C(ref).GetBehaviour<Draggable>(), nullptr) << ref;
        EXPECT_EQ(turn.C(ref).GetBehaviour<Clickable>(), nullptr) << ref;
    }
    // Nothing of the hand can be played before a card is taken.
    EXPECT_EQ(turn.C("3-0").Color(), Color::Grey());
    // The hand accepts drops although its own cards are dimmed: dropping a stack's top there is
    // one of the ways to take it.
    EXPECT_NE(turn.table.Me(0)->Hand->GetBehaviour<Droppable>(), nullptr);
    EXPECT_TRUE(turn.Game().AltActionButton.ActiveSelf());
    EXPECT_TRUE(turn.Game().Timer.Running());
}

// A gesture of the human and the card it takes; none for a gesture that takes nothing.
struct Gesture {
    const char* name;
    // Receives the turn as an argument because every gesture is tried on a table of its own, built
    // inside the loop.
    std::function<void(RemiHumanTurn&)> make;
    std::optional<std::string> takes;
};

// Five gestures take a card and four must not. The button and both gestures on the deck lead to
// the deck's top, 0-2, while the board's card can be clicked or dragged to the hand.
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
        // A taken card ends the turn, so one table cannot serve two gestures.
        RemiHumanTurn turn({{"Deck", Deck3}, {"Board", Board2}, {"Hand0", {"3-0"}}});
        ASSERT_TRUE(turn.ok);
        // Remembered before the gesture, so that a refused drop can be compared with the exact
        // place the card came from.
        SceneObject* deckPlace = turn.C("0-2").Parent();
        gesture.make(turn);
        // Compares optionals: an unexpected take fails here just as a missing one does.
        EXPECT_EQ(turn.Took(), gesture.takes);
        if (gesture.takes) {
            EXPECT_TRUE(turn.AffordancesGone());
            EXPECT_EQ(turn.Game().HumanTurn(), nullptr);
            // The card lands in the own hand and the same player goes on to meld and discard.
            turn.table.Run(1);
            // The taken card goes to the end of the hand, behind 3-0.
            EXPECT_EQ(turn.table.StackOf(0, "Hand0"), (StringArray{"3-0", *gesture.takes}));
            ASSERT_EQ(turn.table.RecorderOf(0).Count(State::Play), 1);
            // A state lists what it changes. Without "current" the player on turn stays the same,
            // so the human's melding phase follows.
            EXPECT_FALSE(turn.table.RecorderOf(0).States(State::Play).front().Contains("current"));
            EXPECT_EQ(turn.C(*gesture.takes).Parent(), turn.table.Me(0)->Hand);
            EXPECT_NE(turn.Game().HumanPlay(), nullptr);
        } else {
            // A refused drop puts the card back; the turn goes on, the hand still dimmed.
            EXPECT_EQ(turn.C("0-2").Parent(), deckPlace);
            EXPECT_EQ(turn.C("3-0").Color(), Color::Grey());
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
    // The button takes from the deck, so it is hidden when the deck is empty even though the board
    // still offers its card.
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
            // The two runs stand on either side of the limit. At normal speed nothing is taken
            // after 5.7 seconds and the card is gone after 6.3; at the fast speed these are 3.7
            // and 4.3. The margin also covers the frames that the start and the calls of Took use
            // up.
            turn.table.Run(seconds - 0.3);
            EXPECT_EQ(turn.Took(), std::nullopt);
            turn.table.Run(0.6);
            EXPECT_EQ(turn.Took(), c.timeout);
            EXPECT_EQ(turn.Game().HumanTurn(), nullptr);
            EXPECT_FALSE(turn.Game().AltActionButton.ActiveSelf());
        }
    }
}

TEST(RemiHumanTurn, TheHumansChoiceIsAwaitedWhileAStateIsQueuedButNotWrittenOverIt) {
    RemiHumanTurn turn({{"Deck", Deck3}, {"Board", Board2}});
    ASSERT_TRUE(turn.ok);
    // Remembered so that the end of the test can show that the room did not move on.
    const auto step = turn.table.RoomOf(0).GetInt("step");
    // Another device's write for this step, as a room that gave the seat away would deliver it.
    turn.table.devices[0].With([&] { turn.Game().OnRoomPropertiesChanged({{"state", 2}}); });
    turn.table.Run(2);
    ASSERT_NE(turn.Game().HumanTurn(), nullptr) << "the turn still waits for the human";
    EXPECT_TRUE(turn.Game().Timer.Running());
    // The human may still choose, but a state already waits in the queue, so his choice must not
    // become a write. The unchanged step and the missing Took below prove it.
    turn.Click("0-2");
    turn.table.Step();
    EXPECT_EQ(turn.table.RoomOf(0).GetInt("step"), step);
    EXPECT_EQ(turn.table.RecorderOf(0).Count(State::Took), 0);
}

TEST(RemiHumanTurn, LeavingTheTableTakesTheOfferTheButtonAndTheTimerAway) {
    RemiHumanTurn turn({{"Deck", Deck3}, {"Board", Board2}});
    ASSERT_TRUE(turn.ok);
    // Switches the table's object off in the middle of the turn, without a card being taken, so
    // the turn has to clean up by itself.
    turn.table.devices[0].With([&] { turn.table.screens[0].rum->SetActive(false); });
    EXPECT_FALSE(turn.Game().AltActionButton.ActiveSelf());
    // Hiding the button is not enough: a handler left behind would still refer to the ended turn
    // when the button is used again.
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
    // The seat to the right, counted round: after seat 3 comes seat 0.
    int next;
};

TEST(RemiComputer, ItTakesTheFirstCardOfTheDeckListAtOnceAndPassesTheTurnToTheRightWithItsDiscard) {
    for (const BotCase& c : {BotCase{"the first deck card, not the top", 2, Deck3, Board2, "0-0", 3},
                             BotCase{"the last seat", 3, Deck3, Board2, "0-0", 0},
                             BotCase{"the board's top when the deck is empty", 1, {}, Board2, "1-1", 2}}) {
        // Deck3 begins with 0-0 at the bottom, while its top is 0-2, so the result tells taking
        // the first of the list from taking the top. The crafted hand, a Seven, a Jack and a King,
        // makes no meld with either taken card, so the seat goes on to its discard.
        SCOPED_TRACE(c.name);
        RemiTable table;
        table.AddScreen(table.Add("human"));
        ASSERT_TRUE(table.Start(4, table.RemiProps(4, {1, 2, 3},
                                                   RemiTable::Position(State::Take, c.current,
                                                                       {{"Deck", c.deck},
                                                                        {"Board", c.board},
                                                                        {"Hand" + std::to_string(c.current),
                                                                         {"2-5", "3-9", "2-11"}}},
                                                                       "Hand0"))));
        // Within a frame or two of the table's start: no computer's wait.
        ASSERT_TRUE(table.RunUntil([&] { return table.RecorderOf(0).Count(State::Took) > 0; },
                                   2 * TableDevices::Frame));
        EXPECT_EQ(table.RecorderOf(0).States(State::Took).front().GetString(Game::PropTookCard), c.takes);
        ASSERT_TRUE(table.RunUntil([&] { return table.RecorderOf(0).Count(State::Take) > 0; }, 5));
        // This is the Take written after the discard, with the next seat on turn: 2 leads to 3, 3
        // to 0 and 1 to 2.
        EXPECT_EQ(table.RecorderOf(0).States(State::Take).front().GetInt("current"), c.next);
        EXPECT_EQ(table.GameOf(0).Disagreements(), 0);
    }
}

// Seats 0 and 1 are humans on two devices and seats 2 and 3 are computer players. Advancing the
// second device alone keeps the master still, so a Took for seat 2 could then come only from the
// wrong device. Once both run again, the master must make that move.
TEST(RemiComputer, OnlyTheMasterClientMovesForIt) {
    RemiTable table;
    table.AddScreen(table.Add("master"));
    table.AddScreen(table.Add("other"));
    ASSERT_TRUE(table.Start(
        4, table.RemiProps(4, {2, 3},
                           RemiTable::Position(
                               State::Take, 1,
                               {{"Deck", Deck3}, {"Board", Board2}, {"Hand1", {"2-5", "3-9"}}}, "Hand0"))));
    // Waits on the second device, because the crafted turn belongs to seat 1 and its human sits
    // there.
    ASSERT_TRUE(table.RunUntil([&] { return table.GameOf(1).HumanTurn() != nullptr; }, 5));
    table.devices[1].With([&] { Pointer::Click(*table.GameOf(1).GetCard("0-2")); });
    // The other device runs alone: its human discards, which passes the turn to the computer player, which
    // is not its to move.
    for (int frame = 0; frame < 60 && !table.GameOf(1).HumanPlay(); ++frame)
        table.devices[1].context.Advance(TableDevices::Frame);
    // Needed before the drag: the taken card can be discarded only once the melding phase exists
    // on this device.
    ASSERT_NE(table.GameOf(1).HumanPlay(), nullptr);
    table.devices[1].With([&] {
        // Drags by hand, since the gesture helpers above work on the first device.
        SceneObject* dragged = Pointer::BeginDrag(*table.GameOf(1).GetCard("0-2"));
        ASSERT_NE(dragged, nullptr);
        Pointer::EndDrag(*dragged, table.GameOf(1).Board);
    });
    for (int frame = 0; frame < 180; ++frame) table.devices[1].context.Advance(TableDevices::Frame);
    // The crafted starting position is not in the recording. The one Take counted is the one that
    // the human's discard led to, with seat 2 on turn.
    ASSERT_EQ(table.RecorderOf(1).Count(State::Take), 1);
    EXPECT_EQ(table.RecorderOf(1).States(State::Take).front().GetInt("current"), 2);
    // The single Took is the human's own, so 180 frames passed without a move for the computer
    // player.
    EXPECT_EQ(table.RecorderOf(1).Count(State::Took), 1);
    ASSERT_TRUE(table.RunUntil([&] { return table.RecorderOf(1).Count(State::Took) > 1; }, 5));
    // The human took 0-2, which leaves 0-0 and 0-1. The computer player takes the first of the
    // list.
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
            // Looked up again at each check and kept outside the lambda, because the button of
            // this seat is clicked after the wait.
            seat1 = table.devices[0].With([] { return Rum::Players()[1]; });
            return seat1->ReplaceWithBotButton.ActiveSelf();
        },
        5));
    // Everyone waits for the absent human.
    table.Run(30);
    // Half a minute is far beyond the 4 or 6 seconds of a take, so no timeout moved for the player
    // who left. The turn stays open until the button is clicked.
    EXPECT_EQ(table.RecorderOf(0).Count(State::Took), 0);
    table.devices[0].With([&] { seat1->ReplaceWithBotButton.Click(); });
    // A limit of three frames, because the computer player must not wait before it takes over.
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
    // With three cards on the board, 1-0 and 1-1 go into the deck in the same order and 1-2 stays.
    // With a single card nothing lies under the top, so the deck stays empty and the board keeps
    // its card. An empty board must not fail either.
    for (const RefillCase& c :
         {RefillCase{"three on the board", {"1-0", "1-1", "1-2"}, {"1-0", "1-1"}, {"1-2"}},
          RefillCase{"one on the board", {"1-2"}, {}, {"1-2"}}, RefillCase{"an empty board", {}, {}, {}}}) {
        SCOPED_TRACE(c.name);
        RemiTable table;
        table.AddScreen(table.Add("human"));
        // The table starts directly in State::Took with 0-5 as the deck's only card, so the test
        // covers just the step from the taken card to the melding phase.
        PropertyTable position = RemiTable::Position(
            State::Took, 1, {{"Deck", {"0-5"}}, {"Board", c.board}, {"Hand1", {}}}, "Hand0");
        position.Set(Game::PropTookCard, "0-5");
        ASSERT_TRUE(table.Start(2, table.RemiProps(2, {1}, position)));
        ASSERT_TRUE(table.RunUntil([&] { return table.RecorderOf(0).Count(State::Play) > 0; }, 5));
        const PropertyTable next = table.RecorderOf(0).States(State::Play).front();
        EXPECT_EQ(next.GetStringArray("Hand1"), (StringArray{"0-5"}));
        EXPECT_EQ(next.GetStringArray("Deck"), c.deck);
        EXPECT_EQ(next.GetStringArray("Board"), c.boardAfter);
        EXPECT_FALSE(next.Contains("current"));
        table.Run(3);
        EXPECT_EQ(table.GameOf(0).Disagreements(), 0);
        // The room's lists are not enough: the card objects on the device must belong to the
        // deck's stack as well.
        for (const auto& ref : c.deck)
            EXPECT_EQ(table.devices[0].With([&] { return table.GameOf(0).GetCard(ref)->Stack; }),
                      table.GameOf(0).Deck);
    }
}

TEST(RemiTook, ACardThatIsNeitherInTheDeckNorOnTheBoardIsRefusedWithoutTouchingTheStacks) {
    RemiTable table;
    TableDevice& device = table.AddScreen(table.Add("human"));
    // Created before the start and held by a pointer that outlives the lambda, so the message
    // written during the run is still there to search.
    std::unique_ptr<LogCapture> log = device.With([] { return std::make_unique<LogCapture>(); });
    // 3-3 is already in the hand of seat 1, so neither of the two stacks can supply it.
    PropertyTable position =
        RemiTable::Position(State::Took, 1, {{"Deck", Deck3}, {"Hand1", {"3-3"}}}, "Hand0");
    position.Set(Game::PropTookCard, "3-3");
    ASSERT_TRUE(table.Start(2, table.RemiProps(2, {1}, position)));
    table.Run(2);
    // Searches for a part of the line, so text before or after the message does not matter.
    EXPECT_TRUE(std::any_of(log->Lines().begin(), log->Lines().end(), [](const std::string& line) {
        return line.find("Took: 3-3 is neither in the deck nor on the board") != std::string::npos;
    })) << ::testing::PrintToString(log->Lines());
    EXPECT_EQ(table.RecorderOf(0).Count(State::Play), 0) << "no successor is written";
    // The refusal must come before a card is moved: hand and deck are exactly as they were set up.
    table.devices[0].With([&] {
        EXPECT_EQ(Rum::Players()[1]->Hand->Serialize(), (StringArray{"3-3"}));
        EXPECT_EQ(table.GameOf(0).Deck->Serialize(), Deck3);
    });
}

// ---- The melding phase

// The human in his melding phase against computer players, on a crafted table: the named stacks and keys,
// every other card in the stack `rest`.
class RemiMeldTurn : public RemiHumanSeat {
public:
    // `keys` adds room properties that are not stacks, such as who has opened or which card was
    // taken. Seat 0 is the human and the other seats go to computer players.
    RemiMeldTurn(std::map<std::string, StringArray> stacks, const PropertyTable& keys = {}, int seats = 2,
                 const std::string& rest = "Deck", std::int32_t speed = 0) {
        table.AddScreen(table.Add("human"));
        std::vector<int> bots;
        for (int seat = 1; seat < seats; ++seat) bots.push_back(seat);
        PropertyTable position = RemiTable::Position(State::Play, 0, std::move(stacks), rest);
        // Merged after the position is built, so a value in `keys` replaces one that the position
        // already has.
        position.Merge(keys);
        ok = table.Start(seats, table.RemiProps(seats, bots, position, speed)) &&
             table.RunUntil([&] { return Game().HumanPlay() != nullptr; }, 5);
    }
    void Choose(const StringArray& refs) {
        // Clicks in the order given, which need not be the order of the finished meld.
        for (const auto& ref : refs) Click(ref);
    }
    void Press(Button& button) {
        table.devices[0].With([&] { button.Click(); });
    }
    // Gives nothing when there was no refusal and also when no melding phase is running. A test
    // that expects a move to succeed therefore checks the write as well.
    std::optional<Remi::Refusal> Refused() {
        Remi::Play* play = Game().HumanPlay();
        return play ? play->LastRefusal() : std::nullopt;
    }
    // The room's last write of the state, after a frame.
    std::optional<PropertyTable> Written(State state) {
        table.Step();
        return Last(table.RecorderOf(0), state);
    }
    // Runs until the state has been written `count` times.
    bool RunTo(State state, int count = 1) {
        // `count` is a total since the table started. If the state has been written before, a call
        // with the default count returns without waiting for another write.
        return table.RunUntil([&] { return table.RecorderOf(0).Count(state) >= count; }, 10);
    }
};

// Cards by suit (Club 0, Diamond 1, Heart 2, Spade 3) and rank (Two 0 ... King 11, Ace 12).
const StringArray Kings{"0-11", "1-11", "2-11"};

struct OpeningCase {
    const char* name;
    std::vector<StringArray> melds;  // chosen and laid down one after the other
    std::string sum;                 // shown once the melds are aside, when they do not open
    bool opens;
};

// Two to Ten count their number, Jack to King 10, the Ace 11 or, before the Two, 1. Kings with Six
// to Eight make 30 + 21 = 51 and open, while Kings with Two to Six make 30 + 20 = 50 and do not.
// Ten to Ace is 10 + 30 + 11 = 51, and four Aces with a run of court cards 44 + 30 = 74.
TEST(RemiOpening, AFirstLayDownOpensOnlyWhenItsMeldsAreWorthFiftyOneTogether) {
    const OpeningCase cases[] = {
        {"Kings and Six to Eight: 51", {Kings, {"3-4", "3-5", "3-6"}}, "", true},
        {"Kings and Two to Six: 50", {Kings, {"3-0", "3-1", "3-2", "3-3", "3-4"}}, "50 of 51", false},
        {"the Ace low before the Two counts 1",
         {Kings, {"2-12", "2-0", "2-1"}, {"1-7", "1-8", "1-9"}},
         "66 of 51",
         true},
        {"Ace low alone", {{"2-12", "2-0", "2-1"}, Kings}, "36 of 51", false},
        {"Ten to Ace in one run: 51", {{"1-8", "1-9", "1-10", "1-11", "1-12"}}, "", true},
        {"four Aces and Jack to King: 74",
         {{"0-12", "1-12", "2-12", "3-12"}, {"0-9", "0-10", "0-11"}},
         "",
         true},
    };
    for (const OpeningCase& c : cases) {
        SCOPED_TRACE(c.name);
        // 3-7 is a spare card. Without it the hand would be empty after the melds and the seat
        // would go out instead of playing on.
        StringArray hand{"3-7"};
        for (const auto& meld : c.melds) hand.insert(hand.end(), meld.begin(), meld.end());
        RemiMeldTurn turn({{"Hand0", hand}, {"Board", {"3-8"}}});
        ASSERT_TRUE(turn.ok);
        EXPECT_EQ(turn.Game().OpeningSum.Value(), "0 of 51");
        EXPECT_TRUE(turn.Game().OpeningSum.ActiveSelf());
        for (const auto& meld : c.melds) {
            // Melds are put aside one at a time. Kings alone stand at 30 and nothing is written;
            // the press that brings the sum to 51 or more sends all the melds together.
            turn.Choose(meld);
            turn.Press(turn.Game().LayDownButton);
        }
        const auto laid = turn.Written(State::LaidDown);
        // Stops the case on a mismatch, since the two outcomes are checked by different code
        // below.
        ASSERT_EQ(laid.has_value(), c.opens);
        if (!c.opens) {
            EXPECT_EQ(turn.Game().OpeningSum.Value(), c.sum);
            // Asking for the lay-down of what is aside says why it cannot be.
            turn.Press(turn.Game().LayDownButton);
            EXPECT_EQ(turn.Refused(), Remi::Refusal::OpeningTooLow);
            EXPECT_EQ(turn.Written(State::LaidDown), std::nullopt);
            continue;
        }
        // Each meld lies on its own stack in the order laid, a run from its lowest card; the seat has opened.
        ASSERT_TRUE(turn.RunTo(State::Play, 1));
        const PropertyTable next = *Last(turn.table.RecorderOf(0), State::Play);
        for (std::size_t m = 0; m < c.melds.size(); ++m) {
            // value_or turns a missing stack into an empty list, so the size check fails with the
            // meld's number instead of dereferencing nothing.
            auto meld = next.GetStringArray(Remi::Props::MeldName(m)).value_or(StringArray{});
            EXPECT_EQ(meld.size(), c.melds[m].size()) << m;
        }
        EXPECT_EQ(next.GetBool("opened0"), true);
        EXPECT_EQ(next.GetStringArray("Hand0"), (StringArray{"3-7"}));
        // Laying down does not end the turn, so the player on turn is not written.
        EXPECT_FALSE(next.Contains("current"));
        EXPECT_EQ(turn.Game().Disagreements(), 0);
        // Each card flies on its own, one after another.
        ASSERT_TRUE(turn.table.RunUntil([&] { return turn.Game().HumanPlay() != nullptr; }, 15));
        EXPECT_FALSE(turn.Game().OpeningSum.ActiveSelf()) << "no sum to show once opened";
    }
}

TEST(RemiOpening, ARunLiesFromItsLowestCardAndTheAceBeforeTheTwo) {
    // The seat has already opened, so a run worth 1 + 2 + 3 = 6 may go down alone. 3-7 keeps the
    // hand from running empty.
    RemiMeldTurn turn({{"Hand0", {"2-1", "2-12", "2-0", "3-7"}}}, {{"opened0", true}});
    ASSERT_TRUE(turn.ok);
    // Chosen as Three, Ace, Two, so the order on the table must come from the ranks and not from
    // the clicks.
    turn.Choose({"2-1", "2-12", "2-0"});
    turn.Press(turn.Game().LayDownButton);
    ASSERT_TRUE(turn.RunTo(State::Play));
    EXPECT_EQ(Last(turn.table.RecorderOf(0), State::Play)->GetStringArray("Meld0"),
              (StringArray{"2-12", "2-0", "2-1"}));
}

struct RefusedCase {
    const char* name;
    StringArray chosen;
    bool opened;
};

// The Ace may stand below the Two or above the King, but King, Ace, Two is no run because the
// ranks do not go round. An empty choice gets the same answer as a wrong one.
TEST(RemiOpening, CardsThatMakeNoMeldAreRefusedWithAWordOfWhyAndNothingIsWritten) {
    for (const RefusedCase& c : {RefusedCase{"two cards", {"0-11", "1-11"}, true},
                                 RefusedCase{"a set with a suit twice", {"0-11", "1-11", "0-10"}, false},
                                 RefusedCase{"a run with a gap", {"2-3", "2-4", "2-6"}, true},
                                 RefusedCase{"a run round the corner", {"2-11", "2-12", "2-0"}, true},
                                 RefusedCase{"nothing chosen", {}, true}}) {
        SCOPED_TRACE(c.name);
        // One hand holds the cards of all five cases, so only the choice and the opened flag
        // differ between them.
        RemiMeldTurn turn({{"Hand0", {"0-11", "1-11", "0-10", "2-3", "2-4", "2-6", "2-11", "2-12", "2-0"}}},
                          {{"opened0", c.opened}});
        ASSERT_TRUE(turn.ok);
        turn.Choose(c.chosen);
        turn.Press(turn.Game().LayDownButton);
        // The second case has not opened, yet the answer is NotAMeld and not OpeningTooLow: the
        // shape of the cards is judged before their sum.
        EXPECT_EQ(turn.Refused(), Remi::Refusal::NotAMeld);
        EXPECT_EQ(turn.Written(State::LaidDown), std::nullopt);
        EXPECT_NE(turn.Game().HumanPlay(), nullptr) << "the turn goes on";
        // A refusal does not only set a value for the program, it also brings up the dialog for
        // the player.
        EXPECT_TRUE(turn.table.devices[0].With([] { return SharedDialogs::AlertDialog()->ActiveSelf(); }));
    }
}

// ---- Laying off

struct LayOffCase {
    const char* name;
    bool opened;
    std::string card;
    std::optional<Remi::Refusal> refused;
    StringArray meldAfter;
};

// The meld is Five to Seven of Hearts. 2-6, the Eight, goes behind it and 2-2, the Four, in front,
// so the stack stays ordered by rank. The first case tries the fitting 2-6 before the opening, so
// it can fail only for that reason.
TEST(RemiLayOff, ACardGoesOntoAMeldItFitsOnlyOnceTheSeatHasOpened) {
    const StringArray meld{"2-3", "2-4", "2-5"};
    for (const LayOffCase& c : {
             LayOffCase{"before the opening", false, "2-6", Remi::Refusal::NotOpened, meld},
             LayOffCase{"above the run", true, "2-6", std::nullopt, {"2-3", "2-4", "2-5", "2-6"}},
             LayOffCase{"below the run", true, "2-2", std::nullopt, {"2-2", "2-3", "2-4", "2-5"}},
             LayOffCase{"a card that does not fit", true, "3-9", Remi::Refusal::DoesNotFit, meld},
         }) {
        SCOPED_TRACE(c.name);
        RemiMeldTurn turn({{"Hand0", {"2-2", "2-6", "3-9", "0-0"}}, {"Meld0", meld}},
                          {{"opened0", c.opened}});
        ASSERT_TRUE(turn.ok);
        // Read before the drag, to compare with the place of a refused card afterwards.
        SceneObject* place = turn.C(c.card).Parent();
        turn.Drag(c.card, &turn.Game().MeldStacks[0]);
        const auto laidOff = turn.Written(State::LaidOff);
        EXPECT_EQ(turn.Refused(), c.refused);
        // A move is either written or refused: exactly one of the two must be present.
        ASSERT_EQ(laidOff.has_value(), !c.refused);
        if (c.refused) {
            EXPECT_EQ(turn.C(c.card).Parent(), place) << "a refused card goes back to the hand";
            continue;
        }
        EXPECT_EQ(laidOff->GetInt("meld"), 0);
        ASSERT_TRUE(turn.RunTo(State::Play));
        const PropertyTable next = *Last(turn.table.RecorderOf(0), State::Play);
        EXPECT_EQ(next.GetStringArray("Meld0"), c.meldAfter);
        // One card of the four has left the hand.
        EXPECT_EQ(next.GetStringArray("Hand0").value_or(StringArray{}).size(), 3u);
        turn.table.Run(1);
        EXPECT_EQ(turn.Game().Disagreements(), 0);
    }
}

// ---- The card taken from the board

TEST(RemiBoardCard, WhileTheCardTakenFromTheBoardIsInTheHandOnlyItMayBeDiscardedWhichPutsItBack) {
    // Two ways of discarding another card are tried, dropping it on the board and choosing it for
    // the button. Both must fail while 2-5, marked in tookBoard0 as taken from the board, is still
    // in the hand.
    RemiMeldTurn turn({{"Hand0", {"2-5", "0-0", "1-1"}}, {"Board", {"3-3"}}},
                      {{"tookBoard0", "2-5"}, {"dropCard", "2-5"}});
    ASSERT_TRUE(turn.ok);
    turn.Drag("0-0", turn.Game().Board);
    EXPECT_EQ(turn.Refused(), Remi::Refusal::TakenCardUnused);
    EXPECT_EQ(turn.Written(State::Played), std::nullopt);
    turn.Choose({"1-1"});
    turn.Press(turn.Game().DiscardButton);
    // The button is held to the same rule as the drop.
    EXPECT_EQ(turn.Written(State::Played), std::nullopt);
    // The time running out puts the card back.
    turn.table.Run(turn.Game().MeldTime + 0.5);
    const auto played = Last(turn.table.RecorderOf(0), State::Played);
    ASSERT_TRUE(played);
    EXPECT_EQ(played->GetString("discard"), "2-5");
    ASSERT_TRUE(turn.RunTo(State::Take));
    const PropertyTable take = *Last(turn.table.RecorderOf(0), State::Take);
    // The card goes back on top of 3-3, and the turn passes to seat 1 as after any other discard.
    EXPECT_EQ(take.GetStringArray("Board"), (StringArray{"3-3", "2-5"}));
    EXPECT_EQ(take.GetInt("current"), 1);
}

TEST(RemiBoardCard, OnceTheCardTakenFromTheBoardLiesInAMeldAnyCardMayBeDiscarded) {
    // With the seat opened, Seven to Nine of Hearts may go down although 7 + 8 + 9 is only 24. Two
    // other cards stay in the hand for the discard.
    RemiMeldTurn turn({{"Hand0", {"2-5", "2-6", "2-7", "0-0", "1-1"}}, {"Board", {"3-3"}}},
                      {{"tookBoard0", "2-5"}, {"dropCard", "2-5"}, {"opened0", true}});
    ASSERT_TRUE(turn.ok);
    turn.Choose({"2-5", "2-6", "2-7"});
    turn.Press(turn.Game().LayDownButton);
    ASSERT_TRUE(turn.RunTo(State::Play));
    // Each melding move leads to a new phase. The next choice has to wait until that phase exists.
    ASSERT_TRUE(turn.table.RunUntil([&] { return turn.Game().HumanPlay() != nullptr; }, 5));
    turn.Choose({"1-1"});
    turn.Press(turn.Game().DiscardButton);
    const auto played = turn.Written(State::Played);
    ASSERT_TRUE(played);
    // 1-1 is neither the card taken nor a card of the meld, so the restriction ended when 2-5 left
    // the hand.
    EXPECT_EQ(played->GetString("discard"), "1-1");
}

TEST(RemiBoardCard, WhenTheTimeRunsOutTheCardJustTakenIsDiscardedOrElseTheLastOfTheHand) {
    // In the first pair the taken card 0-0 is still in the hand and goes, although 1-1 is the
    // last. In the second, 3-3 is not in the hand, so the last card, 1-1, goes instead.
    for (const auto& [took, discarded] : {std::pair{"0-0", "0-0"}, std::pair{"3-3", "1-1"}}) {
        SCOPED_TRACE(took);
        RemiMeldTurn turn({{"Hand0", {"0-0", "2-5", "1-1"}}}, {{"dropCard", took}});
        ASSERT_TRUE(turn.ok);
        EXPECT_TRUE(turn.Game().Timer.Running());
        // Nothing may happen 0.3 seconds before the limit; the 0.6 seconds that follow carry the
        // time past it.
        turn.table.Run(turn.Game().MeldTime - 0.3);
        EXPECT_EQ(turn.Written(State::Played), std::nullopt);
        turn.table.Run(0.6);
        const auto played = turn.Written(State::Played);
        ASSERT_TRUE(played);
        EXPECT_EQ(played->GetString("discard"), discarded);
    }
}

// Checks at both speeds that a lay-down gives the full time again, and that the card taken earlier
// is still known when this second period runs out.
TEST(RemiBoardCard, EachMeldingMoveStartsTheTimeAgainAndTheTimeoutThenDiscardsTheCardJustTaken) {
    for (std::int32_t speed : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "speed " << speed);
        RemiMeldTurn turn({{"Hand0", {"2-5", "2-6", "2-7", "0-0", "3-9", "1-1"}}},
                          {{"opened0", true}, {"dropCard", "3-9"}}, 2, "Deck", speed);
        ASSERT_TRUE(turn.ok);
        const double meld = turn.Game().MeldTime;
        // Leaves 5.5 seconds, and the text shows 5: it drops the fraction.
        turn.table.Run(meld - 5.5);
        EXPECT_EQ(turn.Game().Timer.TimerText.Value(), "5");
        turn.Choose({"2-5", "2-6", "2-7"});
        turn.Press(turn.Game().LayDownButton);
        ASSERT_TRUE(turn.RunTo(State::Play));
        ASSERT_TRUE(turn.table.RunUntil([&] { return turn.Game().HumanPlay() != nullptr; }, 5));
        // One frame into the new phase slightly less than the full time is left, so the text shows
        // 29 at normal speed and 19 when fast.
        turn.table.Step();
        EXPECT_EQ(turn.Game().Timer.TimerText.Value(), std::to_string(static_cast<int>(meld) - 1));
        // The old period would have ended 5.5 seconds after the first check. Reaching half a
        // second before the new limit without a discard proves that the time began again.
        turn.table.Run(meld - 0.5);
        EXPECT_EQ(turn.Written(State::Played), std::nullopt);
        turn.table.Run(0.6);
        const auto played = turn.Written(State::Played);
        ASSERT_TRUE(played);
        // 0-0, 3-9 and 1-1 are left. 3-9 is not the last of them, so it was chosen as the card
        // taken and not by the fallback.
        EXPECT_EQ(played->GetString("discard"), "3-9");
    }
}

// ---- Going out and the scores

struct OutCase {
    const char* name;
    int seats;
    std::map<std::string, StringArray> stacks;
    PropertyTable keys;
    std::function<void(RemiMeldTurn&)> goOut;
    // One score per seat, in seat order; a loss is negative.
    std::vector<int> points;
};

// A hand costs the sum of its cards, twice that when the seat has not opened. Ace and King cost 11
// + 10 = 21, or 42 doubled. At four seats partners sit opposite: seat 2 has not opened, so its Two
// costs 4 and seats 0 and 2 get -4, while seats 1 and 3 share 11 + 3 + 4 = 18.
TEST(RemiGoingOut, TheSeatThatGetsRidOfEveryCardEndsTheGameAndTheOthersLoseTheirHands) {
    auto discard = [](RemiMeldTurn& t) { t.Drag("0-0", t.Game().Board); };
    auto meldAll = [](RemiMeldTurn& t) {
        t.Choose({"1-4", "1-5", "1-6"});
        t.Press(t.Game().LayDownButton);
    };
    auto layOffLast = [](RemiMeldTurn& t) { t.Drag("1-7", &t.Game().MeldStacks[0]); };
    const OutCase cases[] = {
        {"by a discard: Ace and King",
         2,
         {{"Hand0", {"0-0"}}, {"Hand1", {"3-12", "3-11"}}},
         {{"opened0", true}, {"opened1", true}},
         discard,
         {0, -21}},
        {"against a seat that laid nothing down: doubled",
         2,
         {{"Hand0", {"0-0"}}, {"Hand1", {"3-12", "3-11"}}},
         {{"opened0", true}},
         discard,
         {0, -42}},
        {"by melding every card",
         2,
         {{"Hand0", {"1-4", "1-5", "1-6"}}, {"Hand1", {"3-12"}}},
         {{"opened0", true}},
         meldAll,
         {0, -22}},
        {"by laying the last card off",
         2,
         {{"Hand0", {"1-7"}}, {"Meld0", {"1-4", "1-5", "1-6"}}, {"Hand1", {"3-0"}}},
         {{"opened0", true}, {"opened1", true}},
         layOffLast,
         {0, -2}},
        {"at four seats each seat gets its team's score",
         4,
         {{"Hand0", {"0-0"}}, {"Hand1", {"3-12"}}, {"Hand2", {"3-0"}}, {"Hand3", {"3-1", "3-2"}}},
         {{"opened0", true}, {"opened1", true}, {"opened3", true}},
         discard,
         {-4, -18, -4, -18}},
    };
    for (const OutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, so that the taken card set below does not join c.keys. The loop over c.keys
        // further down reads each entry as a boolean.
        PropertyTable keys = c.keys;
        // Filled with a real card, so that the empty value expected after the game shows that it
        // was cleared.
        keys.Set(Game::PropTookCard, c.stacks.at("Hand0").front());
        RemiMeldTurn turn(c.stacks, keys, c.seats);
        ASSERT_TRUE(turn.ok);
        c.goOut(turn);
        // Waits past End for the Start of the next game, which carries the scores and the
        // collected deck.
        ASSERT_TRUE(turn.RunTo(State::Start));
        EXPECT_EQ(turn.table.RecorderOf(0).Count(State::End), 1);
        const PropertyTable start = *Last(turn.table.RecorderOf(0), State::Start);
        for (int seat = 0; seat < c.seats; ++seat)
            EXPECT_EQ(start.GetInt(Player::PropPoints(seat)), c.points[static_cast<std::size_t>(seat)])
                << seat;
        // Every card back in the deck, the melds and the seats' melding keys cleared; the winner deals next.
        EXPECT_EQ(start.GetStringArray("Deck").value_or(StringArray{}).size(), 52u);
        // Compared without value_or, so the key must be present and hold an empty list. The check
        // of Meld0 below also accepts a missing key.
        EXPECT_EQ(start.GetStringArray("Board"), StringArray{});
        EXPECT_FALSE(start.Contains("current"));
        for (const auto& [key, value] : c.keys) EXPECT_EQ(start.GetBool(key), false) << key;
        EXPECT_EQ(start.GetStringArray("Meld0").value_or(StringArray{}), StringArray{});
        // The next game's first seat took nothing: its timeout discards the last card of its hand.
        EXPECT_EQ(start.GetString(Game::PropTookCard), "");
        ASSERT_TRUE(turn.RunTo(State::Play));
        // Seat 0 went out, so it begins the next game and gets the extra card: 11 at two seats, 8
        // at four.
        EXPECT_EQ(Last(turn.table.RecorderOf(0), State::Play)
                      ->GetStringArray("Hand0")
                      .value_or(StringArray{})
                      .size(),
                  Game::HandSize(static_cast<std::size_t>(c.seats)) + 1);
        EXPECT_EQ(turn.Game().Disagreements(), 0);
    }
}

// ---- Nothing to take: the end without a winner

TEST(RemiNothingToTake, WhenNeitherStackHasACardEverySeatScoresItsHandAndTheSameRulesDealAgain) {
    // Both stacks are empty and all the cards are in the two hands, so the game must end without a
    // move by either human.
    RemiTable table;
    table.AddScreen(table.Add("north"));
    table.AddScreen(table.Add("south"));
    StringArray hand1;
    for (const auto& ref : Remi::Props::GetSerializedDeck())
        if (hand1.size() < 20) hand1.push_back(ref);
    // Seat 1 holds the first 20 cards of the serialized deck and seat 0 the other 32.
    ASSERT_TRUE(table.Start(
        2, table.RemiProps(2, {},
                           RemiTable::Position(State::Take, 1,
                                               {{"Deck", {}}, {"Board", {}}, {"Hand1", hand1}}, "Hand0"))));
    // Waits for both devices, since the checks below compare what each of them recorded.
    ASSERT_TRUE(table.RunUntil(
        [&] {
            return table.RecorderOf(0).Count(State::Play) > 0 && table.RecorderOf(1).Count(State::Play) > 0;
        },
        30));

    // Both devices proposed the same writes; the room applied one of each.
    EXPECT_EQ(table.RecorderOf(0).Count(State::End), 1);
    EXPECT_EQ(table.RecorderOf(0).Count(State::Start), 1);
    const PropertyTable start = table.RecorderOf(0).States(State::Start).front();
    // Seat 0's 32 cards come first and seat 1's 20 follow, as the hands are collected in seat
    // order.
    StringArray collected = Slice(Remi::Props::GetSerializedDeck(), 20, 32);
    collected.insert(collected.end(), hand1.begin(), hand1.end());
    EXPECT_EQ(start.GetStringArray("Deck"), collected) << "the board, then the hands by seat, under the deck";
    for (const char* key : {"Board", "Hand0", "Hand1"})
        EXPECT_EQ(start.GetStringArray(key), StringArray{}) << key;
    EXPECT_FALSE(start.Contains("current"));
    // Neither seat laid anything down: both hands count twice. Clubs and Two to Eight of Diamonds are 130,
    // the rest of the deck 250.
    EXPECT_EQ(start.GetInt(Player::PropPoints(0)), -500);
    // One suit is worth 54 for Two to Ten, 30 for the court cards and 11 for the Ace, 95 in all,
    // so the deck is worth 380. Seat 1 holds 95 + 35 = 130, which leaves 250 for seat 0.
    EXPECT_EQ(start.GetInt(Player::PropPoints(1)), -260);

    // The next game deals from the seat that was on turn.
    const PropertyTable deal = table.RecorderOf(1).States(State::Play).front();
    // Seat 1 was on turn at the end and gets the extra card: 11 + 10 + 1 + 30 = 52.
    EXPECT_EQ(deal.GetStringArray("Hand1").value_or(StringArray{}).size(), 11u);
    EXPECT_EQ(deal.GetStringArray("Hand0").value_or(StringArray{}).size(), 10u);
    EXPECT_EQ(deal.GetStringArray("Board").value_or(StringArray{}).size(), 1u);
    EXPECT_EQ(deal.GetStringArray("Deck").value_or(StringArray{}).size(), 30u);
    for (std::size_t device = 0; device < 2; ++device) {
        EXPECT_EQ(table.GameOf(device).Disagreements(), 0) << device;
        // Both devices must have recorded the same states with the same contents, not just the
        // same number of them.
        EXPECT_EQ(table.RecorderOf(device).States(State::Start), table.RecorderOf(0).States(State::Start));
        EXPECT_EQ(table.RecorderOf(device).States(State::Play), table.RecorderOf(0).States(State::Play));
    }
}

struct ReturnsCase {
    const char* name;
    StringArray deck;
    // How many times in a row the board's card was put back.
    std::int32_t returns;
    // How many times the deck has been made again from the board.
    std::int32_t refills;
    bool ends;
};

// There are two separate ends. Put-backs end the game when they reach the number of seats and the
// deck is empty; with a card in the deck the same two put-backs do not. A third refill ends it
// even though the deck holds a card.
TEST(RemiNothingToTake, TheGameEndsWhenEverySeatInARowPutTheBoardsCardBackOrTheDeckRanOutTheThirdTime) {
    for (const ReturnsCase& c : {ReturnsCase{"one seat of two put it back", {}, 1, 0, false},
                                 ReturnsCase{"both seats put it back", {}, 2, 0, true},
                                 ReturnsCase{"the deck still has cards", {"0-0"}, 2, 0, false},
                                 ReturnsCase{"the deck made again twice", {"0-0"}, 0, 2, false},
                                 ReturnsCase{"the deck made again a third time", {"0-0"}, 0, 3, true}}) {
        SCOPED_TRACE(c.name);
        RemiTable table;
        table.AddScreen(table.Add("human"));
        PropertyTable position = RemiTable::Position(
            State::Take, 0, {{"Deck", c.deck}, {"Board", {"3-3"}}, {"Hand0", {"2-5", "1-1"}}}, "Hand1");
        position.Set("returns", c.returns);
        position.Set("refills", c.refills);
        ASSERT_TRUE(table.Start(2, table.RemiProps(2, {1}, position)));
        table.Run(0.5);
        EXPECT_EQ(table.RecorderOf(0).Count(State::End), c.ends ? 1 : 0);
        // When the game goes on, the human of seat 0 must have his turn, so a table that merely
        // stands still does not pass.
        EXPECT_EQ(table.GameOf(0).HumanTurn() != nullptr, !c.ends);
    }
}

struct CountCase {
    const char* name;
    StringArray deck;
    std::int32_t before;
    std::string discard;
    std::optional<std::int32_t> returns;  // as written with the discard
};

// A put-back raises the count by one whether or not the deck is empty, from 1 to 2 or from 0 to 1.
// Another discard sets it to 0, even from 1.
TEST(RemiNothingToTake, EveryPutBackIsCountedAndAnyOtherDiscardStartsTheCountAgain) {
    for (const CountCase& c : {CountCase{"a put-back with the deck empty", {}, 1, "2-5", 2},
                               CountCase{"a put-back with cards in the deck", {"0-0"}, 0, "2-5", 1},
                               CountCase{"another discard after taking from the deck", {}, 1, "1-1", 0}}) {
        SCOPED_TRACE(c.name);
        // 2-5 plays the card from the board. Only when it is discarded does the setup also mark it
        // as taken from there.
        const bool putBack = c.discard == "2-5";
        PropertyTable keys{{"returns", c.before}, {"dropCard", putBack ? "2-5" : "1-1"}};
        if (putBack) keys.Set("tookBoard0", "2-5");
        RemiMeldTurn turn({{"Hand0", {"2-5", "1-1"}}, {"Deck", c.deck}, {"Board", {"3-3"}}}, keys, 2,
                          "Hand1");
        ASSERT_TRUE(turn.ok);
        turn.Drag(c.discard, turn.Game().Board);
        const auto played = turn.Written(State::Played);
        ASSERT_TRUE(played);
        ASSERT_TRUE(turn.RunTo(State::Take));
        // Read from the next Take, because that is the state in which the count decides what may
        // be taken.
        EXPECT_EQ(Last(turn.table.RecorderOf(0), State::Take)->GetInt("returns"), c.returns);
    }
}

// ---- The card put back

struct ClosedCase {
    const char* name;
    StringArray deck;
    std::int32_t returns;
    StringArray offered;
    std::string took;  // by the click on the board's card, or else by the timeout
};

// A count above zero closes the board, so the next seat is offered the deck's top alone. With an
// empty deck the board stays open, as there would be nothing else to take. A card discarded from
// the hand leaves the count at 0 and the board open.
TEST(RemiPutBack, TheNextSeatCannotTakeACardPutBackWhileTheDeckHasOne) {
    for (const ClosedCase& c : {ClosedCase{"just put back", Deck3, 1, {"0-2"}, "0-2"},
                                ClosedCase{"put back on an empty deck", {}, 1, {"1-1"}, "1-1"},
                                ClosedCase{"discarded from the hand", Deck3, 0, {"0-2", "1-1"}, "1-1"}}) {
        SCOPED_TRACE(c.name);
        // Uses the plain seat, because this position needs the count of put-backs and
        // RemiHumanTurn has no parameter for further keys.
        RemiHumanSeat seat;
        RemiTable& table = seat.table;
        table.AddScreen(table.Add("human"));
        PropertyTable position =
            RemiTable::Position(State::Take, 0, {{"Deck", c.deck}, {"Board", Board2}}, "Hand1");
        position.Set("returns", c.returns);
        ASSERT_TRUE(table.Start(2, table.RemiProps(2, {1}, position)));
        ASSERT_TRUE(table.RunUntil([&] { return seat.Game().HumanTurn() != nullptr; }, 5));
        StringArray offered;
        for (const Card* card : seat.Game().HumanTurn()->Offered()) offered.push_back(card->Name());
        EXPECT_EQ(offered, c.offered);
        // A click on the board's card takes it only when it is offered; else the time takes the deck's.
        const bool open = std::find(c.offered.begin(), c.offered.end(), "1-1") != c.offered.end();
        seat.Click("1-1");
        table.Step();
        if (!open) {
            // The click on the closed card must have done nothing before the wait begins, or the
            // timeout would not be what is tested.
            EXPECT_EQ(table.RecorderOf(0).Count(State::Took), 0);
            table.Run(seat.Game().TurnTime + 0.5);
        }
        ASSERT_EQ(table.RecorderOf(0).Count(State::Took), 1);
        EXPECT_EQ(Last(table.RecorderOf(0), State::Took)->GetString(Game::PropTookCard), c.took);
    }
}

// Two humans who always take the board's card when they may and always discard the card just taken: without
// a closed board they would pass one card back and forth for ever.
TEST(RemiPutBack, SeatsThatAlwaysTakeTheBoardsCardAndPutItBackStillEndTheGame) {
    RemiTable table;
    table.AddScreen(table.Add("north"));
    table.AddScreen(table.Add("south"));
    ASSERT_TRUE(table.Start(2, table.RemiProps(2)));
    int boardTakes = 0;
    const bool ended = table.RunUntil(
        [&] {
            // The players act inside the condition, so both devices get a chance to move each time
            // it is checked.
            for (std::size_t device = 0; device < 2; ++device)
                table.devices[device].With([&] {
                    Game& game = table.GameOf(device);
                    if (Remi::Take* take = game.HumanTurn(); take && !take->Offered().empty()) {
                        // The last card on offer is the board's top when the board is open. When
                        // it is closed, this is the deck's top, which is how the deck slowly runs
                        // down.
                        Card* card = take->Offered().back();
                        // Counted before the click, while the card still lies on the board.
                        if (!game.Board->Cards.empty() && card == game.Board->Cards.back()) ++boardTakes;
                        Pointer::Click(*card);
                    } else if (Remi::Play* play = game.HumanPlay(); play && !play->HasPlayed()) {
                        // HasPlayed above keeps a second discard from being sent while the first
                        // is on its way. Without a card to discard, the player leaves the phase
                        // alone.
                        if (Card* card = play->DefaultDiscard()) play->Discard(*card);
                    }
                });
            return table.RecorderOf(0).Count(State::End) > 0;
        },
        60 * 30);
    ASSERT_TRUE(ended) << boardTakes << " cards taken from the board";
    // Guards the purpose of the test: a game that ended with few cards taken from the board would
    // not show that the passing back and forth stops.
    EXPECT_GT(boardTakes, 20);
    EXPECT_EQ(table.RecorderOf(0).Count(State::LaidDown), 0);
    EXPECT_EQ(table.GameOf(0).Disagreements(), 0);
    EXPECT_EQ(table.GameOf(1).Disagreements(), 0);
}

// ---- Computer players

TEST(RemiComputer, ItOpensAsSoonAsItsMeldsAreWorthTheOpeningThenLaysOffAndDiscards) {
    // Seat 1 holds Kings (30) and Six to Eight of Spades (21), and Eight of Hearts for the run on the table.
    RemiTable table;
    table.AddScreen(table.Add("human"));
    // Starts in the melding phase of seat 1, with no card to take first. Meld0 is already on the
    // table but belongs to no opening of this seat, so laying off has to wait for it.
    ASSERT_TRUE(table.Start(
        2, table.RemiProps(2, {1},
                           RemiTable::Position(
                               State::Play, 1,
                               {{"Hand1", {"0-11", "1-11", "2-11", "3-4", "3-5", "3-6", "2-6", "0-0", "1-9"}},
                                {"Meld0", {"2-3", "2-4", "2-5"}},
                                {"Board", {"3-9"}}},
                               "Deck"))));
    ASSERT_TRUE(table.RunUntil([&] { return table.RecorderOf(0).Count(State::Played) > 0; }, 5));
    const auto laid = table.RecorderOf(0).States(State::LaidDown);
    ASSERT_EQ(laid.size(), 1u);
    // Each meld is written as one string with spaces between its cards. The two are worth 30 + 21
    // = 51, exactly the opening.
    EXPECT_EQ(laid.front().GetStringArray("melds"), (StringArray{"0-11 1-11 2-11", "3-4 3-5 3-6"}));
    const auto layOffs = table.RecorderOf(0).States(State::LaidOff);
    ASSERT_EQ(layOffs.size(), 1u);
    // The Eight of Hearts continues the Five to Seven on the table. It was possible only after the
    // lay-down had opened the seat.
    EXPECT_EQ(layOffs.front().GetString("layOff"), "2-6");
    EXPECT_EQ(layOffs.front().GetInt("meld"), 0);
    // The Jack of Diamonds costs more than the Two of Clubs.
    EXPECT_EQ(table.RecorderOf(0).States(State::Played).front().GetString("discard"), "1-9");
    EXPECT_EQ(table.GameOf(0).Disagreements(), 0);
}

// The classic computer player takes the first card of the deck list at once; at the strong level it takes
// the board's King, which opens with the Kings and Queens, and lays them down.
TEST(RemiComputer, AtTheStrongLevelItTakesTheBoardsCardThatOpensAndLaysTheOpeningDown) {
    RemiTable table;
    table.AddScreen(table.Add("human"));
    // The hand has three Queens, worth 30, and just two Kings. The King of Spades on the board
    // adds another 30, so the melds reach 60 and open. Without it no opening is possible.
    PropertyTable position = RemiTable::Position(
        State::Take, 1,
        {{"Hand1", {"2-8", "3-8", "0-11", "1-11", "2-10", "3-10", "1-10", "0-0", "1-3", "2-5"}},
         {"Board", {"0-1", "3-11"}}},
        "Deck");
    position.Set(PropBotLevel, std::string("strong"));
    ASSERT_TRUE(table.Start(2, table.RemiProps(2, {1}, position)));
    ASSERT_TRUE(table.RunUntil([&] { return table.RecorderOf(0).Count(State::Played) > 0; }, 5));
    ASSERT_EQ(table.RecorderOf(0).Count(State::Took), 1);
    EXPECT_EQ(table.RecorderOf(0).States(State::Took).front().GetString(Game::PropTookCard), "3-11");
    const auto laid = table.RecorderOf(0).States(State::LaidDown);
    ASSERT_EQ(laid.size(), 1u);
    const StringArray melds = laid.front().GetStringArray("melds").value_or(StringArray{});
    // Compared as a set, so the order in which the two melds are laid down does not matter.
    EXPECT_EQ(std::set<std::string>(melds.begin(), melds.end()),
              (std::set<std::string>{"0-11 1-11 3-11", "1-10 2-10 3-10"}));
    EXPECT_EQ(table.GameOf(0).Disagreements(), 0);
}

TEST(RemiComputer, GamesAmongComputerPlayersEndAndTheScoresGoIntoTheTotals) {
    for (int seats : {2, 4}) {
        SCOPED_TRACE(testing::Message() << seats << " seats");
        RemiTable table;
        table.AddScreen(table.AddOffline("solo"));
        ASSERT_TRUE(table.Start(seats, table.RemiProps(seats)));
        // The human never moves: each of his turns ends with the timeout.
        TableDevice& device = table.devices[0];
        std::unique_ptr<LogCapture> log = device.With([] { return std::make_unique<LogCapture>(); });
        // Allows up to an hour of simulated time for three games. If it runs out, the last log
        // line is printed with the failure.
        ASSERT_TRUE(table.RunUntil([&] { return table.RecorderOf(0).Count(State::Start) >= 3; }, 60 * 60))
            << ::testing::PrintToString(log->Lines().back());
        EXPECT_GE(table.RecorderOf(0).Count(State::End), 3);
        // Seven cards rarely make an opening; ten do now and then.
        if (seats == 2) {
            EXPECT_GT(table.RecorderOf(0).Count(State::LaidDown), 0);
        }
        for (const PropertyTable& start : table.RecorderOf(0).States(State::Start)) {
            EXPECT_EQ(start.GetStringArray("Deck").value_or(StringArray{}).size(), 52u);
            // Scores are losses, so no seat may be above zero.
            for (int seat = 0; seat < seats; ++seat) EXPECT_LE(start.GetInt(Player::PropPoints(seat)), 0);
            if (seats == 4) {
                // At four seats, opposite seats are partners and carry the same score.
                EXPECT_EQ(start.GetInt(Player::PropPoints(0)), start.GetInt(Player::PropPoints(2)));
                EXPECT_EQ(start.GetInt(Player::PropPoints(1)), start.GetInt(Player::PropPoints(3)));
            }
        }
        EXPECT_EQ(table.GameOf(0).Disagreements(), 0);
    }
}

// ---- States outside the table

TEST(RemiStates, ValuesOutsideTheTableAndStatesWithoutTheirCardAreRefusedAndQueueNothing) {
    // Bad input is handed straight to the game in the middle of a turn. A refusal must throw
    // before anything is queued, because a queued state would block the human's own move.
    RemiTable table;
    table.AddScreen(table.Add("human"));
    ASSERT_TRUE(table.Start(
        2, table.RemiProps(2, {1}, RemiTable::Position(State::Take, 0, {{"Deck", Deck3}}, "Hand1"))));
    table.Run(0.5);
    table.devices[0].With([&] {
        Game& game = table.GameOf(0);
        // Numbers that stand for no state, above the range and below it, give out_of_range.
        for (int value : {9, 10, -1}) {
            EXPECT_THROW(game.OnRoomPropertiesChanged({{"state", value}}), std::out_of_range) << value;
            EXPECT_FALSE(game.HasQueuedStates()) << value;
        }
        // These numbers are valid, but what the state needs is missing or wrong, which gives
        // invalid_argument. 4-0 names no card, since the suits end at 3, and the last change has
        // the number of a meld but no card for it.
        for (const PropertyTable& change :
             {PropertyTable{{"state", 3}}, PropertyTable{{"state", 3}, {Game::PropTookCard, "4-0"}},
              PropertyTable{{"state", 5}}, PropertyTable{{"state", 8}, {"meld", 0}}}) {
            EXPECT_THROW(game.OnRoomPropertiesChanged(change), std::invalid_argument);
            EXPECT_FALSE(game.HasQueuedStates());
        }
    });
    EXPECT_NE(table.GameOf(0).HumanTurn(), nullptr) << "the turn goes on";
}

}  // namespace
}  // namespace cardroom::test
