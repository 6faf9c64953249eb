/*
 * Carries out a capture: it checks the named cards against hand and board, moves them to the pile,
 * and writes the changed stacks, the last capturer, the next seat and the next state in one go.
 * The animation follows the write.
 */
#include "Games/Tablanet/States/Taken.h"

#include "Cards/Card.h"
#include "Core/GameRoom.h"
#include "Core/Player.h"
#include "Platform/Frames.h"
#include "Platform/Log.h"

namespace cardroom::Tablanet {

FrameTask Taken::Handle() {
    Player& current = *Ctx.CurrentPlayer;
    current.ResetColor();
    Card* played = Ctx.GetCard(_handCardRef);
    // Only board cards, each once: the names come from another device's write.
    std::vector<Card*> captured;
    for (Card* card : Ctx.GetCards(_boardCardsRef))
        if (Contains(Ctx.Board->Cards, card) && !Contains(captured, card)) captured.push_back(card);
    // A repeated or absent name makes the counts differ: three names with one repeated leave two
    // cards, and 2 is not 3. TakeOut stands last because it changes the hand, so a refused move
    // leaves all as it was.
    if (!played || captured.size() != _boardCardsRef.size() || !TakeOut(current.Hand->Cards, played)) {
        Log::Error("Taken: " + _handCardRef + " cannot take the named board cards for seat " +
                   std::to_string(current.Seat));
        co_return;
    }

    PropertyTable props;
    current.Hand->AddTo(props);
    for (Card* card : captured) TakeOut(Ctx.Board->Cards, card);
    Ctx.Board->AddTo(props);
    CardStack& pile = *current.Pile;
    pile.Cards.push_back(played);
    pile.Cards.insert(pile.Cards.end(), captured.begin(), captured.end());
    pile.AddTo(props);
    // Checked after the captured cards have left the board: an emptied board adds one to the
    // team's count.
    if (Ctx.Board->Cards.empty()) props.Set(Game::PropTables(current.Team), Ctx.TablesOf(current.Team) + 1);
    Ctx.LastPlayer = &current;
    props.Set(Game::PropLast, current.Seat);
    Player* next = Ctx.Table().Right(current);
    props.Set(Game::PropCurrent, next->Seat);
    SetState(props, Successor(*next));
    Ctx.TrySetProperties(std::move(props));

    // The others see the capture marked before it flies.
    if (!current.Me) {
        played->SetIsShown(true);
        played->SetColor(Game::CaptureColor);
        for (Card* card : captured) card->SetColor(Game::CaptureColor);
        co_await WaitSeconds(Game::ShowMoveTime);
        played->SetColor(Color::White());
    }
    // Runs on every device, so colours left from the player's own selection go too.
    for (Card* card : captured) card->SetColor(Color::White());
    co_await played->MoveTo(pile);
    for (Card* card : captured) co_await card->MoveTo(pile);
    Ctx.CurrentPlayer = next;
}

}  // namespace cardroom::Tablanet
