/*
 * Changes the card lists first, collects the new contents in one property table, writes it with
 * the Play state and only then runs the flights. A refill adds to the same table and move list, so
 * taking and refilling are a single write. A card found in neither stack ends the step before any
 * list changes.
 */
#include "Games/Remi/States/Took.h"

#include <algorithm>
#include <initializer_list>

#include "Cards/Card.h"
#include "Core/Player.h"
#include "Platform/Log.h"

namespace cardroom::Remi {

CardStack* Took::Source(const Card* card) const {
    if (!card) return nullptr;
    for (CardStack* stack : {Ctx.Deck, Ctx.Board})
        if (std::find(stack->Cards.begin(), stack->Cards.end(), card) != stack->Cards.end()) return stack;
    return nullptr;
}

FrameTask Took::Handle() {
    Player& current = *Ctx.CurrentPlayer;
    current.ResetColor();
    Card* card = Ctx.GetCard(_cardRef);
    CardStack* source = Source(card);
    if (!source) {
        Log::Error("Took: " + _cardRef + " is neither in the deck nor on the board");
        co_return;
    }
    PropertyTable props;
    std::erase(source->Cards, card);
    source->AddTo(props);
    Moves moves{{card, current.Hand}};
    current.Hand->Cards.push_back(card);
    current.Hand->AddTo(props);
    // Tested after the card has left its stack, so taking the deck's last card refills at once.
    if (Ctx.Deck->Cards.empty()) RefillDeck(props, moves);
    Ctx.LastTook = _cardRef;
    // A card from the board must go into a meld this turn; the room remembers it for the seat.
    auto& tookBoard = Ctx.TookBoard[static_cast<std::size_t>(current.Seat)];
    if (source == Ctx.Board && tookBoard != _cardRef) {
        tookBoard = _cardRef;
        props.Set(Props::PropTookBoard(current.Seat), _cardRef);
    }

    // The same player goes on with his melds and his discard.
    SetState(props, State::Play);
    Ctx.TrySetProperties(std::move(props));

    co_await RunMoves(std::move(moves));
}

void Took::RefillDeck(PropertyTable& props, Moves& moves) {
    auto& board = Ctx.Board->Cards;
    if (board.size() > 1) {
        props.Set(Props::PropRefills, ++Ctx.Refills);
        // The taken card's move is already in the list, so it flies first. With five cards on the
        // board, four go to the deck and the fifth stays; with one or none, no refill is counted.
        for (auto it = board.begin(); it != board.end() - 1; ++it) {
            moves.emplace_back(*it, Ctx.Deck);
            Ctx.Deck->Cards.push_back(*it);
        }
        board.erase(board.begin(), board.end() - 1);
    }
    Ctx.Board->AddTo(props);
    Ctx.Deck->AddTo(props);
}

}  // namespace cardroom::Remi
