// Sevens in the simulator: its room, its controller, and the scripted humans that play it through the card
// affordances and the surrender button.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Cards/Droppable.h"
#include "Games/Sevens/Game.h"
#include "Games/Sevens/Props.h"
#include "Games/Sevens/Rules.h"
#include "Games/Strong/SevensPlayer.h"
#include "GestureDriver.h"
#include "Platform/Log.h"
#include "Play.h"
#include "RoomService/RoomService.h"
#include "ScoreAudit.h"
#include "StrongMoves.h"

namespace cardroom::sim {

namespace {

using Sevens::Game;
using Sevens::Rules;
using Sevens::State;

// Each game gives one point to each player of the team its piles make the winner (on an equal share the
// team of "last") and nothing to the others.
std::vector<int> Awards(const PropertyTable& room, int seats) {
    const auto [team, type] = Rules::TeamWonAndType(
        {{Team::First, StackOf(room, "Pile0")}, {Team::Second, StackOf(room, "Pile1")}});
    const Team winner = team.value_or(TeamOfSeat(room.GetInt(Game::PropLast).value_or(0)));
    std::vector<int> awards;
    for (int seat = 0; seat < seats; ++seat) awards.push_back(TeamOfSeat(seat) == winner ? 1 : 0);
    return awards;
}

// The winners' first seat leads the next game; the first seat of a team is its number, and so the first
// seat with a point.
void CheckLeader(const PropertyTable& room, const std::vector<int>& awards) {
    const auto first = std::find(awards.begin(), awards.end(), 1);
    const int winners = static_cast<int>(first - awards.begin());
    if (room.GetInt(Game::PropFirst) != winners)
        Log::Error("The next game is led by seat " +
                   std::to_string(room.GetInt(Game::PropFirst).value_or(-1)) +
                   ", not by the winners' first seat");
}

const ScoreRules Scores{static_cast<int>(State::GameEnd), static_cast<int>(State::GameStart), Awards,
                        CheckLeader};

// The bot plays the card the computer would play, and as a leader who may continue the computer's
// continue-or-surrender choice. The monkey clicks and drags any hand card (the grey ones included), drops
// beside the board, holds drags over several frames and now and then gives the round up.
class SevensDriver final : public OneMoveDriver<Game, Scores> {
public:
    using OneMoveDriver::OneMoveDriver;

private:
    // The board takes a drop only while this device's human is on turn.
    std::optional<std::intptr_t> Turn() const override {
        if (!_game.Board->GetBehaviour<Droppable>()) return std::nullopt;
        return _game.Step();
    }

    // The leader may give the round up.
    bool MaySurrender() const { return _game.AltActionButton.ActiveInHierarchy(); }
    void Surrender() { _game.AltActionButton.Click(); }

    void Choose() override {
        const std::vector<Card*> hand = Hand();
        const std::vector<Card*>& board = Board();
        if (hand.empty()) return;
        if (OwnSeatPlaysStrong(_game)) {
            const auto card = ChooseStrong(_game, Strong::ChooseSevens);
            if (card && *card < hand.size()) return PlayCard(*hand[*card]);
            if (MaySurrender()) return Surrender();
        }
        if (MaySurrender()) {
            const auto card = Rules::BotContinueCard(Ids(hand), board.front()->Rank(), Random());
            if (!card) return Surrender();
            return PlayCard(*hand[*card]);
        }
        const bool teamHoldsRound = !board.empty() && _game.GetRoundWinner()->Team == Rum::Me()->Team;
        PlayCard(*hand[Rules::BotPlayCard(Ids(hand), Ids(board), teamHoldsRound)]);
    }

    void Gesture(double roll) override {
        if (roll < 0.40)
            ClickAnyOf(Hand());
        else if (roll < 0.60)
            DragAnyOntoBoard();
        else if (roll < 0.72)
            DropAnyAside();
        else if (roll < 0.82)
            HoldAny();
        else if (roll < 0.90 && MaySurrender())
            Surrender();
    }
};

}  // namespace

const PlayGame* SevensPlay() {
    static const PlayGame game = PlayedBy<Game, SevensDriver>(GameName::Sdm, Sevens::Props::Get, true);
    return &game;
}

}  // namespace cardroom::sim
