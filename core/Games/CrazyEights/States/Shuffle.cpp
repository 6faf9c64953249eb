/*
 * Equal seeds over equally ordered stocks give every device the same deal. Play is written before
 * the card moves are awaited, not after them.
 */
#include "Games/CrazyEights/States/Shuffle.h"

#include "Extensions/ListExtensions.h"

namespace cardroom::CrazyEights {

FrameTask Shuffle::Handle() {
    SubtractiveRandom random(_seed);
    ListExtensions::Shuffle(Ctx.Deck->Cards, random);
    PropertyTable props;
    Shedding::Moves moves;
    Shedding::Open(Ctx, CardRank::Eight, props, moves);
    SetState(props, State::Play);
    Ctx.TrySetProperties(std::move(props));
    co_await Shedding::RunMoves(std::move(moves));
}

}  // namespace cardroom::CrazyEights
