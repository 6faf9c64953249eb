#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "Cards/CardId.h"

namespace cardroom {

// One thing that happened at a table, as the room's changes tell it: a move, a deal, a game's score.
struct TableEvent {
    enum class Kind : std::uint8_t {
        GameStarted,  // Number: the game's number in the story
        Dealt,        // Seat's hand received Cards
        Turned,       // Cards laid face up on the table by the deal
        Gave,         // Seat put Cards[0] on the table without taking anything (Tablanet)
        Captured,     // Seat took Taken with Cards[0]; Tabla when the table was cleared (Tablanet)
        Cleared,      // Seat, the last to capture, gets the cards left on the table (Tablanet)
        Played,       // Seat played Cards[0]
        PlayedWild,   // Seat played Cards[0] and named Suit (the shedding games)
        Drew,         // Seat drew Cards (the shedding games; Number of them)
        Passed,       // Seat passed (the shedding games)
        GaveUp,       // Seat, leading, gave the round up (Sevens)
        TookRound,    // Seat took the round's cards, Taken (Sevens)
        TookCard,     // Seat took Cards[0] from the deck, or from the table when FromTable (Remi)
        LaidDown,     // Seat laid Melds down (Remi)
        LaidOff,      // Seat laid Cards[0] off onto meld Number, from 1 (Remi)
        Discarded,    // Seat discarded Cards[0] (Remi)
        Scored,       // Awards and Totals by seat, after a game
    };

    Kind What = Kind::GameStarted;
    std::int32_t Seat = -1;
    std::vector<CardId> Cards;
    std::vector<CardId> Taken;
    std::vector<std::vector<CardId>> Melds;
    std::optional<CardSuit> Suit;
    bool Tabla = false;
    bool FromTable = false;
    std::int32_t Number = 0;
    std::vector<std::int32_t> Awards;
    std::vector<std::int32_t> Totals;

    static TableEvent Of(Kind what, std::int32_t seat = -1, std::vector<CardId> cards = {}) {
        TableEvent event;
        event.What = what;
        event.Seat = seat;
        event.Cards = std::move(cards);
        return event;
    }

    // Whether it is a move of a player (not a deal, a game's start or its score).
    bool IsMove() const;
};

}  // namespace cardroom
