#pragma once

#include <cstddef>
#include <string>

#include "Platform/PropertyTable.h"

namespace cardroom::Remi {

// The room keys of Remi and how a new room starts.
struct Props {
    static constexpr const char* PropStep = "step";
    static constexpr const char* PropState = "state";
    static constexpr const char* PropCurrent = "current";
    static constexpr const char* PropSeed = "seed";
    // The card the player on turn took, written with Took.
    static constexpr const char* PropTookCard = "dropCard";
    // The melds of a lay-down, written with LaidDown: one entry per meld, its card references parted by
    // blanks.
    static constexpr const char* PropMelds = "melds";
    // The card laid off and the number of the meld it goes onto, written with LaidOff.
    static constexpr const char* PropLayOffCard = "layOff";
    static constexpr const char* PropMeld = "meld";
    // The card discarded onto the board, written with Played.
    static constexpr const char* PropDiscard = "discard";
    // How many discards in a row put back the card just taken from the board. After one the next seat
    // takes from the deck while it has a card; with the deck empty a round of them ends the game.
    static constexpr const char* PropReturns = "returns";
    // How many times this game the deck has been made again from the board.
    static constexpr const char* PropRefills = "refills";
    // Whether the seat has laid a meld down this game (bool).
    static std::string PropOpened(int seat);
    // The card the seat last took from the board this game ("" for none).
    static std::string PropTookBoard(int seat);
    // The stack of the meld laid `meld`-th this game: "Meld0", "Meld1" ...
    static std::string MeldName(std::size_t meld);
    // The most melds a deck can make: each holds at least three cards.
    static constexpr std::size_t MaxMelds = 17;

    // "step" 0, "state" Start, "current" 0 and the full deck; no seed, board or hands yet.
    static PropertyTable Get();
    // The initial "Deck": every suit in order, each over this game's ranks in order.
    static StringArray GetSerializedDeck();
};

}  // namespace cardroom::Remi
