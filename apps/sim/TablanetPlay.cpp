// Tablanet in the simulator: its room, its controller, and the scripted humans that play it through the
// card affordances.
#include <map>
#include <memory>
#include <vector>

#include "Games/Strong/TablanetPlayer.h"
#include "Games/Tablanet/Game.h"
#include "Games/Tablanet/Moves.h"
#include "Games/Tablanet/Props.h"
#include "Games/Tablanet/States/Play.h"
#include "GestureDriver.h"
#include "Play.h"
#include "RoomService/RoomService.h"
#include "ScoreAudit.h"
#include "StrongMoves.h"

namespace cardroom::sim {

namespace {

using Tablanet::Game;
using Tablanet::Moves;
using Tablanet::State;

// Each game's award is what its piles give, the board going to the team of the last capture.
std::vector<int> Awards(const PropertyTable& room, int seats) {
    std::map<Team, std::vector<CardId>> piles{{Team::First, StackOf(room, "Pile0")},
                                              {Team::Second, StackOf(room, "Pile1")}};
    const Team last = TeamOfSeat(room.GetInt(Game::PropLast).value_or(0));
    for (CardId card : StackOf(room, "Board")) piles[last].push_back(card);
    std::map<Team, int> tablas;
    for (Team team : {Team::First, Team::Second})
        tablas[team] = room.GetInt(Game::PropTables(team)).value_or(0);
    auto score = Tablanet::Rules::GetTeamsScore(piles, tablas);
    std::vector<int> awards;
    for (int seat = 0; seat < seats; ++seat) awards.push_back(score[TeamOfSeat(seat)]);
    return awards;
}

const ScoreRules Scores{static_cast<int>(State::End), static_cast<int>(State::Start), Awards};

// The bot plays the computer player's choice, checked against the rule first: a capture the rule would
// refuse becomes a give. The monkey selects and deselects board cards, clicks and drags hand cards (illegal
// captures included), drops beside the board, holds drags over several frames and closes the alert.
class TablanetDriver final : public OneMoveDriver<Game, Scores> {
public:
    using OneMoveDriver::OneMoveDriver;

private:
    std::optional<std::intptr_t> Turn() const override {
        if (!_game.HumanTurn()) return std::nullopt;
        return _game.Step();
    }

    void Choose() override {
        const std::vector<Card*> hand = Hand();
        const std::vector<Card*> board = Board();
        if (hand.empty()) return;
        if (OwnSeatPlaysStrong(_game)) {
            const auto move = ChooseStrong(_game, Strong::ChooseTablanet);
            if (move.Hand < hand.size()) {
                for (std::size_t b : move.Board)
                    if (b < board.size()) Click(*board[b]);
                return PlayCard(*hand[move.Hand]);
            }
        }
        if (auto take = Moves::GetBotTakeMove(Ids(hand), Ids(board))) {
            std::vector<Card*> selected;
            for (std::size_t b : take->BoardIndices) selected.push_back(board[b]);
            Card& handCard = *hand[take->HandIndex];
            if (Moves::IsLegalTake(handCard.Id(), Ids(selected))) {
                for (Card* card : selected) Click(*card);
                return PlayCard(handCard);
            }
        }
        PlayCard(*hand[Moves::GetBotGiveMove(Ids(hand))]);
    }

    void Gesture(double roll) override {
        if (roll < 0.40) {
            ClickAnyOf(Board());
        } else if (roll < 0.60) {
            ClickAnyOf(Hand());
        } else if (roll < 0.75) {
            // Onto the board, or onto one of its cards.
            if (Card* card = Any(Hand())) Drag(*card, Chance(0.5) ? BoardStack() : Any(Board()));
        } else if (roll < 0.82) {
            DropAnyAside();
        } else if (roll < 0.90) {
            HoldAny();
        }
        // Otherwise the player waits a moment: a refused capture is said by the hand and needs no answer.
    }
};

}  // namespace

const PlayGame* TablanetPlay() {
    static const PlayGame game = PlayedBy<Game, TablanetDriver>(GameName::Tbl, Tablanet::Props::Get, true);
    return &game;
}

}  // namespace cardroom::sim
