#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "Cards/Card.h"
#include "Cards/CardLayout.h"
#include "Cards/CardStack.h"
#include "Platform/Audio.h"
#include "Platform/Elements.h"
#include "Platform/Frames.h"
#include "TestDevice.h"

namespace cardroom {
namespace {

struct CountingSource : AudioSource {
    void Play() override { ++played; }
    double ClipLength() const override { return 0.2; }
    int played = 0;
};

// A face-down deck without slots and a face-up board with two slots, on a table canvas whose places a fixed
// layout reports.
struct Table : test::TestDevice {
    Table() {
        deck.SetParent(&canvas);
        board.SetParent(&canvas);
        board.AreCardsShown = true;
        board.AudioClip = &boardSound;
        for (SceneObject* slot : {&boardSlot0, &boardSlot1}) {
            slot->SetParent(&board);
            board.Slots.push_back(slot);
        }
        layout->Set(deck, {{100, 500}, 0, {1, 1}, {50, 70}});
        layout->Set(boardSlot0, {{500, 300}, 90, {1.5, 1.5}, {100, 140}});
        layout->Set(boardSlot1, {{700, 300}, 0, {1, 1}, {100, 140}});
        CardLayout::Set(layout);
        deck.Rebuild({{"Deck", StringArray{"0-12", "1-8", "2-2"}}});
    }
    // Starts a move the way a game state does: the lists change first, then the card object flies.
    void Start(FrameTask move) { owner.StartTask(std::move(move)); }
    Card& Top() { return *deck.Cards[0]; }

    std::shared_ptr<FixedCardLayout> layout = std::make_shared<FixedCardLayout>();
    Canvas canvas{"Table"};
    CardStack deck{"Deck"};
    CardStack board{"Board"};
    SceneObject boardSlot0{"BoardSlot0"}, boardSlot1{"BoardSlot1"};
    CountingSource boardSound;
    SceneObject owner{"State"};
};

void ExpectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-9) << what;
}

TEST(CardMove, FliesFromItsPlaceToTheTargetSlotInterpolatingEveryFrame) {
    Table table;
    table.context.Advance(0.125);  // the frame before the move is an eighth of a second long
    Card& ace = table.Top();
    EXPECT_FALSE(ace.IsShown());
    table.Start(ace._moveTo(table.board, 0.5));

    // Turned face up and drawn above everything at the start of the flight, with the target's sound.
    EXPECT_TRUE(ace.IsShown());
    EXPECT_TRUE(ace.InFlight());
    EXPECT_EQ(ace.Parent(), &table.canvas);
    EXPECT_EQ(table.canvas.Children().back(), &ace);
    EXPECT_EQ(ace.Stack, &table.board);
    EXPECT_FALSE(table.board.IsSlotFree(&table.boardSlot0));
    EXPECT_EQ(table.boardSound.played, 1);

    // Each frame adds its length over the duration; positions, scales and sizes move linearly, the
    // rotation by the normalized interpolation of the two rotations.
    for (double t : {0.25, 0.5, 0.75, 1.0}) {
        const Placement p = WorldPlacement(ace);
        ExpectNear(p.Position, Vec2{100, 500} + Vec2{400, -200} * t, "position");
        ExpectNear(p.Scale, Vec2{1, 1} + Vec2{0.5, 0.5} * t, "scale");
        ExpectNear(p.Size, Vec2{50, 70} + Vec2{50, 70} * t, "size");
        EXPECT_NEAR(p.Rotation, NlerpDegrees(0, 90, t), 1e-9);
        EXPECT_EQ(ace.Parent(), &table.canvas) << t;
        table.context.Advance(0.125);
    }
    // The step past the end lands the card in its slot, fitted to it.
    table.context.Advance(0.125);
    EXPECT_FALSE(ace.InFlight());
    EXPECT_EQ(ace.Parent(), &table.boardSlot0);
    EXPECT_EQ(ace.Transform(), (Transform{{0, 0}, 0, {1, 1}, {100, 140}}));
    EXPECT_EQ(WorldPlacement(ace), (Placement{{500, 300}, 90, {1.5, 1.5}, {100, 140}}));
    EXPECT_EQ(table.owner.RunningTasks(), 0u);
}

TEST(CardMove, InterpolatesRotationsTheShorterWayAndNotLinearly) {
    struct Case {
        double from, to, t, expected;
    };
    constexpr double kPi = std::numbers::pi;
    const Case cases[] = {
        {0, 90, 0, 0},
        {0, 90, 0.5, 45},
        {0, 90, 1, 90},
        {0, 90, 0.25, 2 * std::atan2(0.25 * std::sin(kPi / 4), 0.75 + 0.25 * std::cos(kPi / 4)) * 180 / kPi},
        {350, 10, 0.5, 0},  // through zero, not through 180
        {20, 340, 0.5, 0},  // the other way round
        {-30, 29, 1, 29},   // a heap's tilts
        {0, 180, 0.5, 90},  // half a turn: either way is as short
        {170, -170, 0.5, 180},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(NlerpDegrees(c.from, c.to, c.t), c.expected, 1e-9)
            << c.from << " to " << c.to << " at " << c.t;
    EXPECT_LT(NlerpDegrees(0, 90, 0.25), 22.5) << "a normalized interpolation lags a linear one at first";
}

FrameTask MoveThenRecord(Card& card, CardStack& to, std::vector<SceneObject*>& parents) {
    co_await card.InstantMove(to);
    parents.push_back(card.Parent());
}

TEST(CardMove, InstantMovePlaysNoSoundAndLandsInTheSameStep) {
    Table table;
    std::vector<SceneObject*> parents;
    Card& ace = table.Top();
    table.Start(MoveThenRecord(ace, table.board, parents));
    EXPECT_EQ(parents, std::vector<SceneObject*>{&table.boardSlot0});
    EXPECT_EQ(table.boardSound.played, 0);
    EXPECT_TRUE(ace.IsShown());
    EXPECT_FALSE(ace.InFlight());
    EXPECT_EQ(WorldPlacement(ace).Position, (Vec2{500, 300}));
}

TEST(CardMove, ASlotFreedByACardThatLeavesGoesToTheNextCardThatArrives) {
    Table table;
    SceneObject slot2("BoardSlot2");
    slot2.SetParent(&table.board);
    table.board.Slots.push_back(&slot2);
    std::vector<Card*> cards = table.deck.Cards;
    for (Card* card : cards) table.Start(card->InstantMove(table.board));
    EXPECT_EQ(cards[1]->Parent(), &table.boardSlot1);
    table.Start(cards[1]->InstantMove(table.deck));
    EXPECT_TRUE(table.board.IsSlotFree(&table.boardSlot1));
    EXPECT_FALSE(cards[1]->IsShown()) << "back into the face-down deck";
    table.Start(cards[1]->InstantMove(table.board));
    EXPECT_EQ(cards[1]->Parent(), &table.boardSlot1);
}

TEST(CardMove, MoveToFliesForTheDevicesFlightTime) {
    for (double cardTime : {0.6, 0.3}) {
        Table table;
        if (cardTime != 0.6) Card::SetFlightTime(cardTime);
        table.context.Advance(1.0 / 60);
        Card& ace = table.Top();
        table.Start(ace.MoveTo(table.board));
        table.context.RunFor(cardTime - 3.0 / 60, 1.0 / 60);
        EXPECT_TRUE(ace.InFlight()) << cardTime;
        table.context.RunFor(5.0 / 60, 1.0 / 60);
        EXPECT_FALSE(ace.InFlight()) << cardTime;
        EXPECT_EQ(ace.Parent(), &table.boardSlot0) << cardTime;
    }
}

TEST(CardMove, ACardDestroyedInFlightEndsItsMoveAndTheTaskThatAwaitsIt) {
    Table table;
    table.context.Advance(0.1);
    Card& ace = table.Top();
    table.deck.Cards.erase(table.deck.Cards.begin());
    table.board.Cards.push_back(&ace);
    table.Start(ace._moveTo(table.board, 0.6));
    table.context.Advance(0.1);
    table.board.SetActive(true);  // a rebuild destroys the board's cards, the flying one among them
    table.board.SetActive(false);
    table.context.RunFor(1.0, 0.1);
    EXPECT_EQ(table.owner.RunningTasks(), 0u);
    EXPECT_TRUE(table.boardSlot0.Children().empty());
}

}  // namespace
}  // namespace cardroom
