#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "Cards/CardId.h"

namespace cardroom::Remi {

enum class MeldKind : int { Set = 0, Run = 1 };

// A meld as it lies on the table. A set keeps the order its cards were laid in; a run lies from its lowest
// card up, its Ace first when it stands before the Two and last when it follows the King.
struct Meld {
    MeldKind Kind = MeldKind::Set;
    std::vector<CardId> Cards;
    // A run whose Ace follows the King (and so counts 11).
    bool AceHigh = false;
    friend bool operator==(const Meld&, const Meld&) = default;
};

// The melding, scoring and computer-player rules of Remi over plain card lists, so that the states, the
// computer player and the simulator's drivers share them. Card choices are positions in the list given.
struct Rules {
    // A meld has at least this many cards; a set at most one of each suit.
    static constexpr std::size_t MeldMinimum = 3;
    // A player's first lay-down is worth at least this much.
    static constexpr int OpeningPoints = 51;

    // What a card counts in a meld: its face value, 10 for a picture card, the Ace 11, or 1 when it stands
    // low in a run.
    static int MeldPoints(CardRank rank, bool aceLow);
    // What a card left in the hand costs at the end: as in a meld, the Ace 11.
    static int PenaltyPoints(CardRank rank);
    // The penalty of a whole hand.
    static int Penalty(const std::vector<CardId>& hand);

    // The meld these cards make, in any order given: three or four cards of one rank in different suits, or
    // three or more consecutive cards of one suit with the Ace either before the Two or after the King,
    // never both (a whole suit counts its Ace high). None when they make no meld.
    static std::optional<Meld> Form(const std::vector<CardId>& cards);
    // What a meld is worth.
    static int Points(const Meld& meld);
    // The meld with one more card laid off onto it, or none when the card does not fit.
    static std::optional<Meld> LayOff(const Meld& meld, CardId card);

    // The computer player's melds from a hand: the most valuable meld the hand holds, then the most
    // valuable of what is left, and so on (on equal value the one with more cards, then the one whose
    // positions come first). Each meld is a list of positions in the hand, in the order Form lays them.
    static std::vector<std::vector<std::size_t>> BotMelds(const std::vector<CardId>& hand);
    // The computer player's lay-offs: positions in the hand and the meld each goes onto, taken one at a
    // time (the most valuable card first) until no card of the hand fits a meld on the table.
    struct LayOffChoice {
        std::size_t Card = 0;
        std::size_t Meld = 0;
        friend bool operator==(const LayOffChoice&, const LayOffChoice&) = default;
    };
    static std::vector<LayOffChoice> BotLayOffs(const std::vector<CardId>& hand,
                                                const std::vector<Meld>& table);
    // The computer player's discard: the most costly card that belongs to no meld the hand could make and
    // does not fit the card the next seat last took from the board (its rank, or its suit within two ranks);
    // failing that the most costly card that fits no meld, then the most costly card. The first such card
    // of the hand on equal cost. The hand must not be empty.
    static std::size_t BotDiscard(const std::vector<CardId>& hand, std::optional<CardId> nextSeatTook);
};

}  // namespace cardroom::Remi
