#pragma once

#include "Games/Remi/States/StateImpl.h"
#include "Platform/PropertyTable.h"

namespace cardroom::Remi {

// The player on turn lays melds down from his hand, each onto the next free meld stack of the table in the
// order given, its cards in the order the meld lies; his first lay-down opens his game. He goes on with his
// turn, or, with no card left, has gone out and the game ends.
class LaidDown : public StateImpl {
public:
    LaidDown(Game& game, StringArray melds) : StateImpl(game), _melds(std::move(melds)) {}
    FrameTask Handle() override;

    // A meld as written in the room: its card references parted by blanks; and back.
    static std::string Encode(const std::vector<Card*>& cards);
    static std::vector<std::string> Decode(const std::string& meld);

private:
    StringArray _melds;
};

}  // namespace cardroom::Remi
