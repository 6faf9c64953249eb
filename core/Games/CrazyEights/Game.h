#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "Games/CrazyEights/Props.h"
#include "Games/CrazyEights/Rules.h"
#include "Games/CrazyEights/State.h"
#include "Games/SheddingGame.h"
#include "Games/Strong/Observation.h"

namespace cardroom::CrazyEights {

// Crazy Eights' controller: an eight names a suit, and a player who cannot or will not drop draws until he
// can; the turn always goes round the same way. The family's states carry the rules.
class Game : public SheddingGame<State, Turn, Rules, Props> {
public:
    static constexpr State DroppedWild = State::DroppedEight;
    // An empty stock is rebuilt before a draw, the oldest board card drawn first.
    static constexpr Shedding::StockOrder DrawOrder = Shedding::StockOrder::Board;
    static constexpr bool RefillsAfterDraw = false;

    Game();
    ~Game() override;

    // The strong computer player's move, from what its seat sees (run on a worker thread).
    static Move StrongMove(const Strong::Observation& view);

    State StateOf(MoveKind kind) const override {
        return kind == MoveKind::Take ? State::Taken : State::Passed;
    }

protected:
    // Out-of-range error for a value outside the table.
    std::string_view StateName(std::int32_t value) const override;
    std::unique_ptr<GameState> CreateState(std::int32_t value, const PropertyTable& changed) override;
};

}  // namespace cardroom::CrazyEights
