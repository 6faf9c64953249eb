#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "Cards/CardId.h"

namespace cardroom::Tablanet {

// The capture rule and the computer player's choices, over plain card lists so that the human's move, the
// computer move and the simulator's drivers share them.
struct Moves {
    // A capture chosen from a hand and a board: positions in the lists it was chosen from.
    struct Take {
        std::size_t HandIndex = 0;
        std::vector<std::size_t> BoardIndices;  // in the order the cards go to the pile
    };

    // Whether `handCard` may take the selected board cards: their values (Ace 1) split greedily into groups
    // of the hand card's value, the hand card counting as Ace 1 or 11; failing that, with the first selected
    // Ace counting 11. `selected` must not be empty (an empty selection is a give).
    static bool IsLegalTake(CardId handCard, const std::vector<CardId>& selected);
    // The card to give: the smallest by value with the Ace as 11, sparing the Two of Clubs and the Ten of
    // Diamonds while there is another card; the first in hand order on a tie. The hand must not be empty.
    static std::size_t GetBotGiveMove(const std::vector<CardId>& handCards);
    // The capture worth most card points (the hand card included), then the one with most cards, the first
    // found on a tie; none when no hand card takes anything.
    static std::optional<Take> GetBotTakeMove(const std::vector<CardId>& handCards,
                                              const std::vector<CardId>& boardCards);
    // The positions of the board cards that `handCard` can take in some legal capture: what the table shows
    // a player who picks the card up.
    static std::vector<std::size_t> CapturableBoardCards(CardId handCard, const std::vector<CardId>& board);
    // Whether the computer may play carelessly with `cardsInView` cards in its hand and on the board.
    static bool MayPlayCarelessly(int cardsInView, int turnTime);
};

}  // namespace cardroom::Tablanet
