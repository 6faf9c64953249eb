#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "Cards/Card.h"
#include "Core/GameRoom.h"
#include "Core/Player.h"
#include "Games/SheddingGameBase.h"

namespace cardroom {

// The controller of one shedding game: its state values, what the player on turn faces, its rules and its
// room keys, and the hooks through which the family's states (SheddingStates.h) apply what only this game
// has. A hook that a game does not override does nothing.
template <class TState, class TTurn, class TRules, class TProps>
class SheddingGame : public SheddingGameBase {
public:
    using State = TState;
    using Turn = TTurn;
    using Rules = TRules;
    using Move = decltype(TRules::DrawAction(std::declval<const TTurn&>()));
    using MoveKind = decltype(Move::Kind);

    static constexpr const char* PropChosenSuit = TProps::PropChosenSuit;
    static constexpr const char* PropDropCard = TProps::PropDropCard;

    using SheddingGameBase::SheddingGameBase;

    // The player after the one on turn.
    virtual Player* NextPlayer() const { return Table().Right(*CurrentPlayer); }
    // What the player on turn faces now.
    virtual Turn CurrentTurn() const {
        Turn turn;
        if (!Board->Cards.empty()) turn.Top = Board->Cards.back()->Id();
        turn.ChosenSuit = ChosenSuit;
        turn.CanDraw = Shedding::CanDraw(Deck->Cards.size(), Board->Cards.size());
        return turn;
    }

    // The state that a move dropping no card writes.
    virtual State StateOf(MoveKind kind) const = 0;
    // Whether the move that drops nothing is made for the player without the computer's pause.
    virtual bool AnswersAtOnce(const Turn& /*turn*/) const { return false; }
    // Adds to the write of the opening, once the cards are dealt.
    virtual void OnOpened(PropertyTable& /*props*/) {}
    // The turn of the player on turn ends with a drop or a pass.
    virtual void OnTurnOver() {}
    // What a dropped card that was not the last one does, before the turn moves on.
    virtual void ApplyEffect(const Card& /*card*/, PropertyTable& /*props*/) {}
    // Adds to the write of a draw.
    virtual void OnDrawn(PropertyTable& /*props*/) {}
    // Adds to the write of any move of the player on turn.
    virtual void OnMoveWritten(PropertyTable& /*props*/) {}

    // The parameters of a state from its change.
    std::string DropCardOf(const PropertyTable& changed) const { return CardRefOf(changed, PropDropCard); }
    CardSuit ChosenSuitOf(const PropertyTable& changed) const { return SuitOf(changed, PropChosenSuit); }

protected:
    void ReadRoomKeys(const PropertyTable& room) override { ChosenSuit = SuitOf(room, PropChosenSuit); }
};

}  // namespace cardroom
