#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Cards/CardId.h"

namespace cardroom::Maumau {

// What the player on turn faces.
struct Turn {
    CardId Top;                            // the board's last card
    CardSuit ChosenSuit = CardSuit::Club;  // named with the last jack
    bool HasTakenCard = false;             // he has drawn in this turn already
    std::int32_t SevensDropped = 0;        // sevens of the chain whose penalty is not drawn yet
    bool CanDraw = true;                   // stock or board still give a card
};

enum class MoveKind { Drop, DropJack, Take, Surrend, Pass };

// One decision of the player on turn; Card is a position in his hand.
struct Move {
    MoveKind Kind = MoveKind::Pass;
    std::size_t Card = 0;
    CardSuit Suit = CardSuit::Club;
    friend bool operator==(const Move&, const Move&) = default;
};

// The legal-move rule and the computer player's choices, over plain card lists so that the human's turn, the
// computer's turn and the simulator's drivers share them.
struct Rules {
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
