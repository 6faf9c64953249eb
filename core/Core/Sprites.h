#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Cards/CardId.h"

namespace cardroom {

// A picture of the catalogue, named; the app draws each name with the project's own art (card faces and
// avatars drawn by the project, flags and gifts from colour emoji).
struct Picture {
    std::string Name;
    std::string Emoji;  // flags and gifts: the emoji the app renders; empty for drawn pictures
    friend bool operator==(const Picture&, const Picture&) = default;
};

// The picture catalogues: avatars, country flags, gifts, the 52 card faces, the card back and the four suit
// symbols that show a named suit.
class Sprites {
public:
    static const std::vector<Picture>& Avatars();
    static const std::vector<Picture>& Countries();
    static const std::vector<Picture>& Gifts();
    // Ordered by rank, then suit: the face of (suit, rank) is element suit + 4 × rank.
    static const std::vector<Picture>& Cards();
    static const Picture& CardBack();
    // In `CardSuit` order.
    static const std::vector<Picture>& Suits();
    static const Picture& GetSuit(CardSuit suit);

    // None for a null or empty name or a name the catalogue lacks.
    static std::optional<Picture> GetAvatar(std::string_view name);
    static std::optional<Picture> GetCountry(std::string_view name);
    static std::optional<Picture> GetGift(std::string_view name);
    static const Picture& GetCard(CardSuit suit, CardRank rank);
};

}  // namespace cardroom
