#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "Games/Maumau/Props.h"
#include "Games/Maumau/Rules.h"
#include "Games/Maumau/State.h"
#include "Games/SheddingGameBase.h"

namespace cardroom::Maumau {

// Mau-Mau's controller: a jack names a suit, sevens chain a draw penalty, an eight skips the next player and
// a nine turns the direction of play. The states in States/ carry the rules.
class Game : public SheddingGameBase {
public:
    static constexpr const char* PropTaken = Props::PropTaken;
    static constexpr const char* PropClockwise = Props::PropClockwise;
    static constexpr const char* PropSevens = Props::PropSevens;
    static constexpr const char* PropChosenSuit = Props::PropChosenSuit;
    static constexpr const char* PropDropCard = Props::PropDropCard;

    Game();
    ~Game() override;

    // The player after the one on turn in the direction of play.
    Player* NextPlayer() const;
    // What the player on turn faces now.
    Turn CurrentTurn() const;

    // The player on turn has drawn in this turn already.
    bool HasTakenCard = false;
    bool IsClockwise = true;
    // Sevens of the open chain; its penalty is two cards for each.
    std::int32_t SevensDropped = 0;

protected:
    std::string_view StateName(std::int32_t value) const override { return Maumau::StateName(value); }
    // Nothing for a value outside the table: such a change is ignored.
    std::unique_ptr<GameState> CreateState(std::int32_t value, const PropertyTable& changed) override;
    void ReadRoomKeys(const PropertyTable& room) override;
};

}  // namespace cardroom::Maumau
