#include "Games/Remi/States/Shuffle.h"

#include <algorithm>

#include "Cards/Card.h"
#include "Core/GameRoom.h"
#include "Core/Player.h"
#include "Extensions/ListExtensions.h"
#include "Utils/SubtractiveRandom.h"

namespace cardroom::Remi {

void Shuffle::Deal(CardStack& to, std::size_t count, Moves& moves) {
    auto& deck = Ctx.Deck->Cards;
    // A deck that is short (a room written wrong) deals what it has rather than stop the table.
    count = std::min(count, deck.size());
    for (Card* card : ListExtensions::RemoveRangeAndReturn(deck, 0, static_cast<std::ptrdiff_t>(count))) {
        moves.emplace_back(card, &to);
        to.Cards.push_back(card);
    }
}

FrameTask Shuffle::Handle() {
    auto& deck = Ctx.Deck->Cards;
    SubtractiveRandom random(_seed);
    ListExtensions::Shuffle(deck, random);
    // Drawn in list order, so that the last card of the list lies on top.
    for (Card* card : deck)
        if (SceneObject* parent = card->Parent())
            card->SetSiblingIndex(static_cast<int>(parent->Children().size()));

    const std::size_t handSize = Game::HandSize(Ctx.Table().Players().size());
    PropertyTable props;
    Moves moves;
    Player* player = Ctx.CurrentPlayer;
    do {
        Deal(*player->Hand, handSize, moves);
        player->Hand->AddTo(props);
        player = Ctx.Table().Right(*player);
    } while (player != Ctx.CurrentPlayer);
    Deal(*Ctx.CurrentPlayer->Hand, 1, moves);
    Ctx.CurrentPlayer->Hand->AddTo(props);
    Deal(*Ctx.Board, 1, moves);
    Ctx.Board->AddTo(props);
    Ctx.Deck->AddTo(props);
    // The player dealt the extra card begins by discarding, without taking.
    SetState(props, State::Play);
    Ctx.TrySetProperties(std::move(props));

    co_await RunMoves(std::move(moves));
}

}  // namespace cardroom::Remi
