/*
 * Deals the same number of cards to each hand, taking them from the front of the deck, then writes
 * the hands, the deck and the Play state before moving cards on screen.
 */
#include "Games/Sevens/States/RoundStart.h"

#include "Cards/Card.h"
#include "Core/GameRoom.h"
#include "Core/Player.h"
#include "Extensions/ListExtensions.h"

namespace cardroom::Sevens {

FrameTask RoundStart::Handle() {
    // Computed once before dealing, since the loop changes both sizes: a leader with 3 cards, 20
    // in the deck and 4 players give 1 each.
    const std::size_t a = Rules::RefillSize(Ctx.FirstPlayer->Hand->Cards.size(), Ctx.Deck->Cards.size(),
                                            Ctx.Table().Players().size());
    PropertyTable props;
    Moves moves;
    Player* player = Ctx.FirstPlayer;
    do {
        CardStack& hand = *player->Hand;
        for (Card* card :
             ListExtensions::RemoveRangeAndReturn(Ctx.Deck->Cards, 0, static_cast<std::ptrdiff_t>(a))) {
            hand.Cards.push_back(card);
            moves.emplace_back(card, &hand);
        }
        hand.AddTo(props);
        player = Ctx.Table().Right(*player);
    } while (player != Ctx.FirstPlayer);
    Ctx.Deck->AddTo(props);
    SetState(props, State::Play);
    Ctx.TrySetProperties(std::move(props));

    for (auto [card, stack] : moves) co_await card->MoveTo(*stack);
}

}  // namespace cardroom::Sevens
