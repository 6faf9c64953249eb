/*
 * Deals in the card lists first, then sends the hands, the deck and the Play state in one write,
 * and only after that moves the cards on screen. The noted moves keep the dealing order for the
 * animation.
 */
#include "Games/Tablanet/States/Deal.h"

#include <utility>

#include "Cards/Card.h"
#include "Core/GameRoom.h"
#include "Core/Player.h"
#include "Extensions/ListExtensions.h"

namespace cardroom::Tablanet {

namespace {
constexpr int Passes = 2;
constexpr std::ptrdiff_t CardsPerPass = 3;
}  // namespace

FrameTask Deal::Handle() {
    PropertyTable props;
    std::vector<std::pair<Card*, CardStack*>> moves;
    for (int pass = 0; pass < Passes; ++pass) {
        Player* player = Ctx.FirstPlayer;
        // The round ends at the player it starts from, so the test must follow the step; tested
        // first, nobody would get cards.
        do {
            CardStack& hand = *player->Hand;
            for (Card* card : ListExtensions::RemoveRangeAndReturn(Ctx.Deck->Cards, 0, CardsPerPass)) {
                hand.Cards.push_back(card);
                moves.emplace_back(card, &hand);
            }
            hand.AddTo(props);
            player = Ctx.Table().Right(*player);
        } while (player != Ctx.FirstPlayer);
    }
    Ctx.Deck->AddTo(props);
    SetState(props, State::Play);
    Ctx.TrySetProperties(std::move(props));

    for (auto [card, stack] : moves) co_await card->MoveTo(*stack);
}

}  // namespace cardroom::Tablanet
