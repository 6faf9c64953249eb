#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "Cards/CardId.h"

namespace cardroom::Remi {

enum class MeldKind : int { Set = 0, Run = 1 };

// A meld as it lies on the table. A set keeps the order its cards were laid in; a run lies from its lowest
// card up, its Ace first when it stands before the Two and last when it follows the King.
struct Meld;

// Why a move of the melding turn is refused: each has its own word for the player.
enum class Refusal : int {
    // The chosen cards make no set and no run.
    NotAMeld = 0,
    // A first lay-down worth less than the opening.
    OpeningTooLow = 1,
    // A lay-off by a seat that has laid nothing down yet.
    NotOpened = 2,
    // The card does not fit the meld.
    DoesNotFit = 3,
    // A discard while the card taken from the board is still in the hand (only that card may go back).
    TakenCardUnused = 4,
    // A discard with no card, or more than one, chosen.
    ChooseOneCard = 5,
};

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
    // The times the deck may be made again from the board in one game: once it runs out after that, the
    // game ends without a winner, so that no game goes on for ever with cards that fit nothing.
    static constexpr int MaxRefills = 2;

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

    // The melds' worth together.
    static int Points(const std::vector<Meld>& melds);
    // Checks a lay-down of these card groups by a seat that has (or has not yet) opened: each group must
    // form a meld, and a first lay-down must be worth the opening together. The melds formed, or the
    // refusal.
    struct LayDown {
        std::vector<Meld> Melds;
        std::optional<Refusal> Refused;
    };
    static LayDown CheckLayDown(const std::vector<std::vector<CardId>>& groups, bool opened);
    // What a seat's hand costs when the game ends: its penalty, doubled when the seat laid nothing down.
    static int HandScore(const std::vector<CardId>& hand, bool opened);
    // The award of every seat at the end of a game, by seat: minus its hand's score, so that more is better
    // and the seat that went out (an empty hand) loses nothing. At four seats seats 0 and 2 play against 1
    // and 3, and each seat is awarded its team's score, the sum of both partners'.
    static std::vector<int> Awards(const std::vector<std::vector<CardId>>& hands,
                                   const std::vector<bool>& opened);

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
    // failing that the most costly card that fits no meld; when every card belongs to a meld, the least
    // costly card, so that the hand keeps its points for an opening. The first such card of the hand on
    // equal cost. The hand must not be empty.
    static std::size_t BotDiscard(const std::vector<CardId>& hand, std::optional<CardId> nextSeatTook);
};

}  // namespace cardroom::Remi
