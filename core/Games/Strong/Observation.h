#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Cards/CardId.h"
#include "Games/GameName.h"
#include "Games/Strong/PlayRecord.h"

namespace cardroom::Strong {

// What one seat may know of a room, and all the strong computer player is given: its own hand, the stacks
// that lie open (board, team piles, melds), how many cards the stock and every hand hold, and the room's
// public numbers (the state, the seat on turn, the named suit ...). It is a plain value with no way back to
// the room it was built from, so a player that decides from it cannot look into a hidden hand or the stock.
struct Observation {
    GameName Game = GameName::All;
    std::int32_t Seats = 0;
    std::int32_t Seat = 0;  // the seat whose view this is
    std::vector<CardId> Hand;
    std::map<std::string, std::vector<CardId>, std::less<>> OpenStacks;
    std::vector<std::int32_t> HandCounts;  // by seat, this seat's own included
    std::int32_t DeckCount = 0;
    // The room's integer and boolean keys (booleans as 0 and 1), the shuffle seed left out: with the seed
    // and the deck order every hidden card could be worked out.
    std::map<std::string, std::int32_t, std::less<>> Keys;
    // The room's text keys that name a card every seat saw taken openly (Remi's card each seat last took
    // from the board, "tookBoard{n}"); never the card a seat drew from the stock.
    std::map<std::string, CardId, std::less<>> OpenCards;
    // The front of the stock whose order the open play showed (a stock rebuilt from the board is not
    // shuffled), in draw order.
    std::vector<CardId> KnownStock;
    // By seat, the suit it named with the wild card it dropped last and that card's suit, while it has not
    // moved since (-1 when not): a computer player names the suit it holds most of.
    std::vector<std::int32_t> NamedSuit;
    std::vector<std::int32_t> NamedWithSuit;
    // By seat, everything the open play showed of its hand since the deal, in order: where in the hand each
    // card came (the cards seen going in, drawn from the known stock or turned up at the opening, by name)
    // and what each of its turns showed it did not hold.
    std::vector<std::vector<HandEvent>> Events;
    // Seeds the search: mixed from the room's seed, its step and the seat, so that the same room state
    // gives the same move while the seed itself stays out of reach.
    std::uint64_t SearchSeed = 0;

    // An open stack's cards in the room's order; empty for a stack the room does not hold.
    const std::vector<CardId>& Stack(std::string_view name) const;
    std::int32_t Key(std::string_view name, std::int32_t fallback = 0) const;

    friend bool operator==(const Observation&, const Observation&) = default;
};

}  // namespace cardroom::Strong
