/*
 * Runs one seat's turn from the wait for its player to the written move. Handle takes one of three
 * paths: a strong computer player, a plain computer player, or this device's human, whose clicks
 * and drops arrive through callbacks. Each move ends in Give or Take, which write the cards' names
 * and the next state but leave hand and board as they are. The human's path shares the board
 * selection, the capture marks and the attached behaviours; ResetInteraction clears the marks and
 * behaviours away.
 */
#include "Games/Tablanet/States/Play.h"

#include <algorithm>

#include "Cards/Card.h"
#include "Cards/Clickable.h"
#include "Cards/Draggable.h"
#include "Cards/Droppable.h"
#include "Core/GameRoom.h"
#include "Core/Player.h"
#include "Extensions/ActionExtensions.h"
#include "Extensions/EnumerableExtensions.h"
#include "Games/Strong/TablanetPlayer.h"
#include "Games/Strong/Think.h"
#include "Games/Tablanet/Moves.h"
#include "Localization/TablePhrases.h"
#include "Localization/Translate.h"
#include "Platform/Frames.h"
#include "Utils/GRandom.h"

namespace cardroom::Tablanet {

namespace {

// Keeps the order of the cards, so an index the rules return for these ids is also an index into
// the cards.
std::vector<CardId> Ids(const std::vector<Card*>& cards) {
    std::vector<CardId> ids;
    ids.reserve(cards.size());
    for (const Card* card : cards) ids.push_back(card->Id());
    return ids;
}

// Said by the hand for a moment, while the turn's time runs on, and why in a word: the only capture the
// rule refuses is one whose cards do not add up.
void ShowIllegalMove(Game& game) {
    game.MoveNotice.Show(Translate::Get(Translation::ErrIllegalMove) + ": " +
                         Phrase(TablePhrase::NoSumMatch, Translate::CurrentLanguage()));
}

// Takes the pointer by reference to null it after the removal; a null pointer is skipped, so the
// clean-up can be repeated.
template <class T>
void Remove(T*& behaviour) {
    if (behaviour) behaviour->Object().RemoveBehaviour(behaviour);
    behaviour = nullptr;
}

}  // namespace

Play::Play(Game& game) : StateImpl(game) {}

Play::~Play() {
    // The callbacks hold this object, so they must go when it does, even if Handle never reached
    // its own clean-up. The human turn is unregistered only while it is still this one.
    if (Ctx.HumanTurn() == this) Ctx.SetHumanTurn(nullptr);
    ResetInteraction();
}

FrameTask Play::Handle() {
    Player& current = *Ctx.CurrentPlayer;
    current.ColorAsOnTurn();
    co_await WaitUntil([this] { return Ctx.TurnIsLocalOrQueued(); });
    // A state already queued takes over from this turn, so no move is made here.
    if (Ctx.HasQueuedStates()) co_return;
    _hasPlayed = false;
    _selectedBoardCards.clear();
    if (current.Bot && Ctx.PlaysStrong(current)) {
        // The thinking starts before the pause and its result is fetched after it.
        auto move = Strong::Think(Strong::ChooseTablanet, Ctx.Observe(current));
        co_await WaitSeconds(Ctx.Table().BotTime());
        MakeStrongMove(move.get());
        co_return;
    }
    if (current.Bot) {
        co_await WaitSeconds(Ctx.Table().BotTime());
        MakeBotMove();
        co_return;
    }
    AttachInteraction();
    Ctx.SetHumanTurn(this);
    // The queue also ends the wait: when another device has moved for this seat (its human away, a
    // computer player put in), a late move of this device must not be written over the room's newer state.
    co_await WaitUntil([this] { return _hasPlayed || Ctx.HasQueuedStates(); });
    Ctx.SetHumanTurn(nullptr);
    ResetInteraction();
}

// ---- The human's move

void Play::AttachInteraction() {
    _drop = &Ctx.Board->AddBehaviour<Droppable>();
    // A refused move returns false and keeps timer, selection and behaviours, so the player can
    // try again.
    _drop->OnDropCb = [this](Card& card) {
        if (!OnHandCardSelected(card)) return false;
        ResetInteraction();
        return true;
    };
    for (Card* card : Ctx.Board->Cards) {
        Clickable& click = card->AddBehaviour<Clickable>();
        click.OnClickCb = [this, card] { OnBoardCardSelected(*card); };
        _boardClicks.push_back(&click);
    }
    for (Card* card : Ctx.CurrentPlayer->Hand->Cards) {
        Draggable& drag = card->AddBehaviour<Draggable>();
        drag.OnDraggingCb = [this, card](bool dragging) { ShowCaptures(dragging ? card : nullptr); };
        _drags.push_back(&drag);
        Clickable& click = card->AddBehaviour<Clickable>();
        // A click plays the card as a drop on the board would.
        click.OnClickCb = [this, card] {
            // _drop is null once the interaction is reset, and a click then plays nothing.
            if (_drop) ActionExtensions::SafeInvoke(_drop->OnDropCb, *card);
        };
        _clicks.push_back(&click);
    }
    Ctx.Timer.Set(Ctx.TurnTime, [this] { OnTimeout(); });
}

// Plays through the same clicks as a human. The loop walks a copy because each click erases from
// _selectedBoardCards: with two cards selected, two clicks empty it, and the last hand card's
// click then reaches Give.
void Play::OnTimeout() {
    // Each click deselects its card, so the default move is a give of the hand's last card.
    for (Card* card : std::vector<Card*>(_selectedBoardCards))
        if (Clickable* click = card->GetBehaviour<Clickable>()) click->OnPointerClick();
    if (!_clicks.empty()) _clicks.back()->OnPointerClick();
}

bool Play::IsSelected(const Card& card) const {
    return std::find(_selectedBoardCards.begin(), _selectedBoardCards.end(), &card) !=
           _selectedBoardCards.end();
}

void Play::ShowCaptures(const Card* handCard) {
    // Old marks go first, also when another hand card follows. Selected cards keep their own
    // colour, which outranks the mark.
    for (Card* card : _capturable)
        if (!IsSelected(*card)) card->SetColor(Color::White());
    _capturable.clear();
    if (!handCard) return;
    const std::vector<Card*>& board = Ctx.Board->Cards;
    // The rule answers with board indices: 1 and 3 mark the second and fourth board card.
    for (std::size_t i : Moves::CapturableBoardCards(handCard->Id(), Ids(board))) {
        _capturable.push_back(board[i]);
        if (!IsSelected(*board[i])) board[i]->SetColor(Game::CapturableColor);
    }
}

void Play::OnBoardCardSelected(Card& card) {
    if (IsSelected(card)) {
        // A deselected card falls back to the capturable colour while the held hand card could
        // still take it.
        const bool capturable = std::find(_capturable.begin(), _capturable.end(), &card) != _capturable.end();
        card.SetColor(capturable ? Game::CapturableColor : Color::White());
        std::erase(_selectedBoardCards, &card);
    } else {
        card.SetColor(Game::CaptureColor);
        _selectedBoardCards.push_back(&card);
    }
}

bool Play::OnHandCardSelected(Card& dropCard) {
    if (_selectedBoardCards.empty()) {
        Give(dropCard);
        return true;
    }
    if (!Moves::IsLegalTake(dropCard.Id(), Ids(_selectedBoardCards))) {
        ShowIllegalMove(Ctx);
        return false;
    }
    // The selection is moved out, and a moved-from vector has no guaranteed content, hence the
    // clear. IsSelected then no longer shields these cards when the marks are taken off.
    const std::vector<Card*> boardCards = std::move(_selectedBoardCards);
    _selectedBoardCards.clear();
    Take(dropCard, boardCards);
    return true;
}

// Runs several times in a human turn: after the drop, at the end of Handle and in the destructor.
// Nulled and emptied members leave the repeats nothing to remove.
void Play::ResetInteraction() {
    Ctx.Timer.Reset();
    ShowCaptures(nullptr);
    Remove(_drop);
    for (auto* drag : _drags) Remove(drag);
    for (auto* click : _clicks) Remove(click);
    for (auto* click : _boardClicks) Remove(click);
    // Remove nulled only the loops' copies, so the lists must be emptied here.
    _drags.clear();
    _clicks.clear();
    _boardClicks.clear();
}

// ---- Writing the move

void Play::Give(Card& handCard) {
    PropertyTable props{{Game::PropHandCard, handCard.Name()}};
    SetState(props, State::Given);
    SetProps(std::move(props));
}

void Play::Take(Card& handCard, const std::vector<Card*>& boardCards) {
    PropertyTable props{{Game::PropHandCard, handCard.Name()},
                        {Game::PropBoardCards, EnumerableExtensions::Names(boardCards)}};
    SetState(props, State::Taken);
    SetProps(std::move(props));
}

void Play::SetProps(PropertyTable props) {
    if (Ctx.CurrentPlayer->Bot)
        Ctx.TrySetProperties(std::move(props));
    else
        Ctx.SetProperties(std::move(props));
    // Releases the wait in Handle. It says that a move was sent, not that the room accepted it.
    _hasPlayed = true;
}

// ---- The computer's move

void Play::MakeBotMove() {
    // The hand must not be empty, since both kinds of give need a card; Successor chooses Play
    // only for a seat with cards.
    const std::vector<Card*>& hand = Ctx.CurrentPlayer->Hand->Cards;
    const int inView = static_cast<int>(hand.size() + Ctx.Board->Cards.size());
    // The random number is drawn only if the rule allows a careless move for the cards in view,
    // say 6 in hand and 4 on the board, so 10. A draw below CarelessShare gives the first hand
    // card without looking for a capture.
    if (Moves::MayPlayCarelessly(inView, Ctx.TurnTime) &&
        GRandom::Instance().NextDouble() < Game::CarelessShare) {
        Give(*hand.front());
        return;
    }
    Card* dropCard = nullptr;
    std::vector<Card*> takeCards;
    GetBotTakeMove(hand, Ctx.Board->Cards, dropCard, takeCards);
    if (dropCard)
        Take(*dropCard, takeCards);
    else
        Give(*GetBotGiveMove(hand));
}

// The move names positions in the hand and on the board: Hand 2 with Board 0 and 3 takes the first
// and fourth board card with the third hand card. An index out of range falls back to MakeBotMove
// before anything is written, and an empty Board means a give.
void Play::MakeStrongMove(const Strong::TablanetMove& move) {
    const std::vector<Card*>& hand = Ctx.CurrentPlayer->Hand->Cards;
    const std::vector<Card*>& board = Ctx.Board->Cards;
    if (move.Hand >= hand.size()) return MakeBotMove();
    if (move.Board.empty()) return Give(*hand[move.Hand]);
    std::vector<Card*> taken;
    for (std::size_t b : move.Board) {
        if (b >= board.size()) return MakeBotMove();
        taken.push_back(board[b]);
    }
    Take(*hand[move.Hand], taken);
}

Card* Play::GetBotGiveMove(const std::vector<Card*>& handCards) {
    if (handCards.empty()) return nullptr;
    return handCards[Moves::GetBotGiveMove(Ids(handCards))];
}

void Play::GetBotTakeMove(const std::vector<Card*>& handCards, const std::vector<Card*>& boardCards,
                          Card*& setDropCard, std::vector<Card*>& setTakeCards) {
    // Both results are cleared first, so no capture reads as null and an empty list; MakeBotMove
    // tests the null.
    setDropCard = nullptr;
    setTakeCards.clear();
    const auto take = Moves::GetBotTakeMove(Ids(handCards), Ids(boardCards));
    if (!take) return;
    setDropCard = handCards[take->HandIndex];
    for (std::size_t b : take->BoardIndices) setTakeCards.push_back(boardCards[b]);
}

}  // namespace cardroom::Tablanet
