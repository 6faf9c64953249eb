/*
 * Gives the board to the round winner's pile and chooses between another round and the end of the
 * game. The winner and the points are read first, because MoveAll empties the board they depend
 * on. The card moves and the caption follow the write.
 */
#include "Games/Sevens/States/RoundEnd.h"

#include <algorithm>
#include <string>

#include "Cards/Card.h"
#include "Core/GameRoom.h"
#include "Core/Player.h"
#include "Platform/Frames.h"

namespace cardroom::Sevens {

FrameTask RoundEnd::Handle() {
    Player* winner = Ctx.GetRoundWinner();
    const auto& board = Ctx.Board->Cards;
    int points = static_cast<int>(std::count_if(
        board.begin(), board.end(), [](const Card* card) { return Game::IsValuableCard(*card); }));

    PropertyTable props;
    Moves moves;
    MoveAll(*Ctx.Board, *winner->Pile, moves);
    winner->Pile->AddTo(props);
    Ctx.Board->AddTo(props);
    // FirstPlayer is still the leader of the round just played, and is replaced only inside the
    // branch.
    if (!Ctx.FirstPlayer->Hand->Cards.empty() || !Ctx.Deck->Cards.empty()) {
        SetState(props, State::RoundStart);
        Ctx.FirstPlayer = Ctx.CurrentPlayer = winner;
        props.Set(Game::PropFirst, winner->Seat);
        props.Set(Game::PropCurrent, winner->Seat);
    } else {
        // The last round of the game counts one more.
        SetState(props, State::GameEnd);
        // Affects the caption alone: a final board with one Ten and one Ace shows "+3".
        ++points;
        Ctx.LastPlayer = winner;
        props.Set(Game::PropLast, winner->Seat);
    }
    Ctx.TrySetProperties(std::move(props));

    co_await WaitSeconds(MoveDelay);
    for (auto [card, stack] : moves) co_await card->MoveTo(*stack);
    if (winner->Pile->Text) winner->Pile->Text->SetText("+" + std::to_string(points));
    co_await WaitSeconds(CaptionTime);
    for (const Player* player : Ctx.Table().Players())
        if (player->Pile && player->Pile->Text) player->Pile->Text->SetText("");
}

}  // namespace cardroom::Sevens
