#pragma once

#include <cstddef>
#include <vector>

#include "Cards/CardId.h"
#include "Games/SheddingRules.h"

namespace cardroom::CrazyEights {

// What the player on turn faces; the named suit is the last eight's.
using Turn = Shedding::Turn;

enum class MoveKind { Drop, DropEight, Take, Pass };
using Move = Shedding::MoveOf<MoveKind>;

// The legal-move rule and the computer player's choices, over plain card lists so that the human's turn, the
// computer's turn and the simulator's drivers share them.
struct Rules {
    static constexpr CardRank Wild = CardRank::Eight;
    static constexpr MoveKind DropWild = MoveKind::DropEight;

    // After an eight its named suit or an eight; otherwise the top card's suit or rank, or an eight.
    static bool IsAcceptable(CardId card, const Turn& turn);
    // The move that drops nothing: a draw, or a pass when nothing is left to draw.
    static Move DrawAction(const Turn& turn);
    // The computer's move: the first acceptable card that is not an eight, else the first eight naming the
    // suit it holds most of; the draw action when nothing is acceptable.
    static Move BotMove(const std::vector<CardId>& hand, const Turn& turn);
};

}  // namespace cardroom::CrazyEights
