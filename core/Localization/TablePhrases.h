#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "Localization/Translation.h"

namespace cardroom {

// The phrases that tell what happened at a table, in every language. Their blanks: {p} a player, {c} a card,
// {cards} some cards, {n} a number, {s} a suit. They are sentences with blanks rather than keys of the one
// text table because their words go round the blanks differently in each language.
enum class TablePhrase : int {
    Game,           // a game begins: {n}
    Seat,           // an unnamed seat: {n}
    Computer,       // after a computer player's name
    Dealt,          // {p} {cards}
    Turned,         // {cards}
    Gave,           // {p} {c}
    Captured,       // {p} {cards} {c}
    CapturedTabla,  // {p} {cards} {c}
    Cleared,        // {p} {cards}
    Played,         // {p} {c}
    PlayedWild,     // {p} {c} {s}
    DrewOne,        // {p}
    DrewSome,       // {p} {n}
    DrewCards,      // {p} {cards}
    Passed,         // {p}
    GaveUp,         // {p}
    TookRound,      // {p} {cards}
    TookHidden,     // {p}
    TookFromDeck,   // {p} {c}
    TookFromTable,  // {p} {c}
    LaidDown,       // {p} {cards}
    LaidOff,        // {p} {c} {n}
    Discarded,      // {p} {c}
    Score,          // {cards}: every seat's award and total
    SeatScore,      // {p} {n}: award, then {s}: total
    Playable,       // after a card's name: the own card may be played now
    // Why a Tablanet capture is refused, in a word or two: its cards do not add up to the hand card.
    NoSumMatch,
    // The settings of the cards' looks.
    FourColours,  // each suit in its own colour
    LargeCards,
    // What the screen reader says of the seat on turn and of a winner, after the seat's name.
    OnTurn,
    Winner,
    FaceDown,  // a card whose face this player does not see
    GameLog,   // the button of the room's game log
};

inline constexpr int TablePhraseCount = static_cast<int>(TablePhrase::GameLog) + 1;

// The phrase in that language (English where it has none) with its blanks filled.
std::string Phrase(TablePhrase phrase, Language language,
                   std::initializer_list<std::pair<std::string_view, std::string>> blanks = {});
// Whether the phrase has its own text in that language.
bool HasPhrase(TablePhrase phrase, Language language);

// A card's spoken name ("Queen of Hearts"): rank 0 (Two) to 12 (Ace), suit 0 (Clubs) to 3 (Spades).
std::string CardName(int suit, int rank, Language language);
// A suit's name ("Hearts").
std::string SuitName(int suit, Language language);

}  // namespace cardroom
