#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Cards/CardId.h"
#include "Games/SheddingRules.h"

namespace cardroom::Maumau {

// What the player on turn faces; the named suit is the last jack's.
struct Turn : Shedding::Turn {
    bool HasTakenCard = false;       // he has drawn in this turn already
    std::int32_t SevensDropped = 0;  // sevens of the chain whose penalty is not drawn yet
};

enum class MoveKind { Drop, DropJack, Take, Surrend, Pass };
using Move = Shedding::MoveOf<MoveKind>;

// The legal-move rule and the computer player's choices, over plain card lists so that the human's turn, the
// computer's turn and the simulator's drivers share them.
struct Rules {
    static constexpr CardRank Wild = CardRank::Jack;
    static constexpr MoveKind DropWild = MoveKind::DropJack;

    // The top card is a seven whose chain still waits for its penalty.
    static bool SevenChainOpen(const Turn& turn);
    // Facing an open chain only a seven; after a jack its named suit or a jack; otherwise the top card's suit
    // or rank, or a jack.
    static bool IsAcceptable(CardId card, const Turn& turn);
    // The move that drops nothing: the penalty of an open chain; a pass after a draw, or when nothing is left
    // to draw; otherwise a draw.
    static Move DrawAction(const Turn& turn);
    // The computer's move: the first acceptable card that is not a jack, else the first jack naming the suit
    // it holds most of; the draw action when nothing is acceptable. Facing a chain, the first seven.
    static Move BotMove(const std::vector<CardId>& hand, const Turn& turn);
    // The cards a chain's penalty draws: two per seven, but never more than the stock and the board under
    // its top card hold together.
    static std::size_t PenaltyCards(std::int32_t sevens, std::size_t deckCards, std::size_t boardCards);
};

}  // namespace cardroom::Maumau
