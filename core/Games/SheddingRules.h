#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "Cards/CardId.h"

namespace cardroom::Shedding {

// What Mau-Mau and Crazy Eights share: one wild rank that may always be dropped and names the suit to follow,
// a computer player that keeps its wild cards back, and a stock rebuilt from the board.

// What the player on turn faces, in what both games share.
struct Turn {
    CardId Top;                            // the board's last card
    CardSuit ChosenSuit = CardSuit::Club;  // named with the last wild card
    bool CanDraw = true;                   // stock or board still give a card
};

// One decision of the player on turn, over the game's kinds of move; Card is a position in his hand.
template <class TKind>
struct MoveOf {
    TKind Kind = TKind::Pass;
    std::size_t Card = 0;
    CardSuit Suit = CardSuit::Club;
    friend bool operator==(const MoveOf&, const MoveOf&) = default;
};

// Whether `card` may go on `top`: the same suit (the named suit when `top` is wild), the same rank, or wild.
bool Follows(CardId card, CardId top, CardSuit chosenSuit, CardRank wild);

// Where the computer's card is in its hand: the first acceptable card that is not wild, else the first
// acceptable one; none when nothing is acceptable.
template <class Acceptable>
std::optional<std::size_t> BotCard(const std::vector<CardId>& hand, Acceptable&& acceptable, CardRank wild) {
    std::optional<std::size_t> firstWild;
    for (std::size_t i = 0; i < hand.size(); ++i) {
        if (!acceptable(hand[i])) continue;
        if (hand[i].Rank != wild) return i;
        if (!firstWild) firstWild = i;
    }
    return firstWild;
}

// The suit a computer names: the one with most cards in its hand (the wild card itself counted); on a tie
// the suit whose first card comes earliest in the hand. The hand must not be empty.
CardSuit MostFrequentSuit(const std::vector<CardId>& hand);

// The computer's move in a game whose rules are `TRules` (its wild rank Wild and its move DropWild, its
// IsAcceptable and DrawAction): the first acceptable card that is not wild, else the first wild card naming
// the suit it holds most of; the draw action when nothing is acceptable.
template <class TRules, class TTurn>
auto ChooseBotMove(const std::vector<CardId>& hand, const TTurn& turn) -> decltype(TRules::DrawAction(turn)) {
    const auto chosen = BotCard(
        hand, [&turn](CardId card) { return TRules::IsAcceptable(card, turn); }, TRules::Wild);
    if (!chosen) return TRules::DrawAction(turn);
    if (hand[*chosen].Rank != TRules::Wild) return {decltype(TRules::DropWild)::Drop, *chosen};
    return {TRules::DropWild, *chosen, MostFrequentSuit(hand)};
}

// Whether a draw finds a card: the stock holds one, or the board holds more than its top card.
constexpr bool CanDraw(std::size_t deckCards, std::size_t boardCards) {
    return deckCards > 0 || boardCards > 1;
}

// The order in which the board's cards under its top card become the stock.
enum class StockOrder {
    // The card directly under the top card is drawn first.
    ReverseBoard,
    // The oldest board card is drawn first.
    Board,
};

// Moves every board card but the top one into the stock, in front of the stock's cards in draw order (the
// stock is empty whenever the board is turned, but nothing is lost when it is not), without shuffling.
// Returns the moved cards in the order they left the board. Works on card objects and on plain ids alike.
template <class T>
std::vector<T> TurnBoard(std::vector<T>& board, std::vector<T>& deck, StockOrder order) {
    std::vector<T> moved;
    if (board.size() < 2) return moved;
    moved.assign(board.begin(), board.end() - 1);
    board.erase(board.begin(), board.end() - 1);
    if (order == StockOrder::ReverseBoard)
        deck.insert(deck.begin(), moved.rbegin(), moved.rend());
    else
        deck.insert(deck.begin(), moved.begin(), moved.end());
    return moved;
}

}  // namespace cardroom::Shedding
