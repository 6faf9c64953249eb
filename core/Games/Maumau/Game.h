#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "Games/Maumau/Props.h"
#include "Games/Maumau/Rules.h"
#include "Games/Maumau/State.h"
#include "Games/SheddingGame.h"
#include "Games/Strong/Observation.h"

namespace cardroom::Maumau {

// Mau-Mau's controller: a jack names a suit, sevens chain a draw penalty, an eight skips the next player and
// a nine turns the direction of play. The family's states and Surrended carry the rules.
class Game : public SheddingGame<State, Turn, Rules, Props> {
public:
    static constexpr const char* PropTaken = Props::PropTaken;
    static constexpr const char* PropClockwise = Props::PropClockwise;
    static constexpr const char* PropSevens = Props::PropSevens;
    static constexpr State DroppedWild = State::DroppedJack;
    // A stock that runs empty is rebuilt at once, the card under the board's top card drawn next.
    static constexpr bool RefillsAfterDraw = true;
    static constexpr Shedding::StockOrder DrawOrder = Shedding::StockOrder::ReverseBoard;

    Game();
    ~Game() override;

    // The strong computer player's move, from what its seat sees (run on a worker thread).
    static Move StrongMove(const Strong::Observation& view);

    // The player after the one on turn in the direction of play.
    Player* NextPlayer() const override;
    Turn CurrentTurn() const override;
    State StateOf(MoveKind kind) const override;
    // Alone with computer players nobody waits for the human's penalty.
    bool AnswersAtOnce(const Turn& turn) const override;
    // An opening seven opens a chain of one; any other card closes the last game's chain.
    void OnOpened(PropertyTable& props) override;
    void OnTurnOver() override { HasTakenCard = false; }
    // A nine turns the direction of play, an eight skips the next player, a seven lengthens the chain.
    void ApplyEffect(const Card& card, PropertyTable& props) override;
    void OnDrawn(PropertyTable& props) override;
    void OnMoveWritten(PropertyTable& props) override;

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
