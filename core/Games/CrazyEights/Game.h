#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "Games/CrazyEights/Props.h"
#include "Games/CrazyEights/Rules.h"
#include "Games/CrazyEights/State.h"
#include "Games/SheddingGameBase.h"

namespace cardroom::CrazyEights {

// Crazy Eights' controller: an eight names a suit, and a player who cannot or will not drop draws until he
// can. The states in States/ carry the rules.
class Game : public SheddingGameBase {
public:
    static constexpr const char* PropChosenSuit = Props::PropChosenSuit;
    static constexpr const char* PropDropCard = Props::PropDropCard;

    Game();
    ~Game() override;

    // The player in the next seat: the turn always goes round the same way.
    Player* NextPlayer() const;
    // What the player on turn faces now.
    Turn CurrentTurn() const;

protected:
    // Out-of-range error for a value outside the table.
    std::string_view StateName(std::int32_t value) const override;
    std::unique_ptr<GameState> CreateState(std::int32_t value, const PropertyTable& changed) override;
    void ReadRoomKeys(const PropertyTable& room) override;
};

}  // namespace cardroom::CrazyEights
