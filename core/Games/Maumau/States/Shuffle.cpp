/*
 * Opens a game from the seed in the room: the same seed and the same stock order give the same
 * deal on any device. The state is written before the card movements are awaited.
 */
#include "Games/Maumau/States/Shuffle.h"

#include "Cards/Card.h"
#include "Extensions/ListExtensions.h"

namespace cardroom::Maumau {

FrameTask Shuffle::Handle() {
    SubtractiveRandom random(_seed);
    ListExtensions::Shuffle(Ctx.Deck->Cards, random);
    PropertyTable props;
    Shedding::Moves moves;
    Shedding::Open(Ctx, CardRank::Jack, props, moves);
    // The board's last card is its top. The count is set either way, so a chain left from the last
    // game does not carry over.
    const bool seven = !Ctx.Board->Cards.empty() && Ctx.Board->Cards.back()->Rank() == CardRank::Seven;
    Ctx.SevensDropped = seven ? 1 : 0;
    props.Set(Game::PropSevens, Ctx.SevensDropped);
    SetState(props, State::Play);
    Ctx.TrySetProperties(std::move(props));
    co_await Shedding::RunMoves(std::move(moves));
}

}  // namespace cardroom::Maumau
