/*
 * Seeds its own generator, so the resulting order depends only on the seed and the deck's order
 * before the shuffle.
 */
#include "Games/Sevens/States/Shuffle.h"

#include "Extensions/ListExtensions.h"
#include "Utils/SubtractiveRandom.h"

namespace cardroom::Sevens {

FrameTask Shuffle::Handle() {
    SubtractiveRandom random(_seed);
    ListExtensions::Shuffle(Ctx.Deck->Cards, random);
    PropertyTable props;
    Ctx.Deck->AddTo(props);
    SetState(props, State::RoundStart);
    Ctx.TrySetProperties(std::move(props));
    co_return;
}

}  // namespace cardroom::Sevens
