/*
 * Orders the deck from the seed, moves its first four cards to the board and writes both stacks
 * with the Deal state before the cards fly.
 */
#include "Games/Tablanet/States/Shuffle.h"

#include "Cards/Card.h"
#include "Extensions/ListExtensions.h"
#include "Utils/SubtractiveRandom.h"

namespace cardroom::Tablanet {

namespace {
constexpr std::ptrdiff_t BoardCardsAtStart = 4;
}

FrameTask Shuffle::Handle() {
    auto& deck = Ctx.Deck->Cards;
    SubtractiveRandom random(_seed);
    // Equal seeds give equal decks only if the deck had the same order on each device beforehand.
    ListExtensions::Shuffle(deck, random);
    const std::vector<Card*> laid = ListExtensions::RemoveRangeAndReturn(deck, 0, BoardCardsAtStart);
    Ctx.Board->Cards.insert(Ctx.Board->Cards.end(), laid.begin(), laid.end());

    PropertyTable props;
    Ctx.Deck->AddTo(props);
    Ctx.Board->AddTo(props);
    SetState(props, State::Deal);
    Ctx.TrySetProperties(std::move(props));

    for (Card* card : laid) co_await card->MoveTo(*Ctx.Board);
}

}  // namespace cardroom::Tablanet
