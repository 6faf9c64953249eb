/*
 * Sets up the table of a shedding game and does the card work that its states share. The helpers
 * that move cards change the stacks' card lists at once, add the changed stacks to a property
 * table and queue the matching flights in Moves. The table is written before the moves run, so the
 * lists are ahead of the picture until the last flight ends. HumanOffer hangs the controls for one
 * human turn on the cards and the board, and removes them before a choice is carried out.
 */
#include "Games/SheddingGameBase.h"

#include <algorithm>
#include <initializer_list>
#include <stdexcept>

#include "Cards/Card.h"
#include "Cards/Clickable.h"
#include "Cards/Draggable.h"
#include "Cards/Droppable.h"
#include "Core/GameRoom.h"
#include "Core/Player.h"
#include "Extensions/ActionExtensions.h"
#include "Localization/Translate.h"
#include "Platform/Frames.h"
#include "UI/SuitDialog.h"
#include "Utils/GRandom.h"

namespace cardroom {

SheddingGameBase::SheddingGameBase(std::string name) : GameBase(std::move(name)) {
    for (SceneObject* child : std::initializer_list<SceneObject*>{&DeckStack, &BoardStack, &HandTemplate,
                                                                  &Timer, &AltActionButton, &SuitImage})
        child->SetParent(this);
    AltActionSymbol.SetParent(&AltActionButton);
    AltActionCaption.SetParent(&AltActionButton);
    BoardStack.AreCardsShown = true;
    DeckStack.SetActive(false);
    BoardStack.SetActive(false);
    HandTemplate.SetActive(false);
    AltActionButton.SetActive(false);
    SuitImage.SetActive(false);
    Deck = &DeckStack;
    Board = &BoardStack;
}

SheddingGameBase::~SheddingGameBase() {
    // A running state touches the table's stacks when it stops; stop it while they are still here.
    StopTasks();
}

void SheddingGameBase::ShowChosenSuit() {
    if (SuitDialog* picker = SuitDialog::Instance()) SuitImage.SetSprite(picker->SpriteOf(ChosenSuit));
    SuitImage.SetActive(true);
}

CardSuit SheddingGameBase::SuitOf(const PropertyTable& changed, const char* key) {
    // A missing key reads as 0, and the range is checked before the cast, so a number such as 7
    // from the room becomes Clubs instead of an invalid suit.
    const std::int32_t value = changed.GetInt(key).value_or(0);
    return value >= 0 && value <= static_cast<std::int32_t>(CardSuit::Spade) ? static_cast<CardSuit>(value)
                                                                             : CardSuit::Club;
}

std::unique_ptr<CardStack> SheddingGameBase::CopyHandTemplate() {
    auto hand = std::make_unique<CardStack>();
    hand->SetTransform(HandTemplate.Transform());
    return hand;
}

void SheddingGameBase::HideControls() {
    Timer.Reset();
    AltActionButton.SetActive(false);
    AltActionButton.OnClick.DisconnectAll();
    Shedding::CloseSuitPicker();
    HideChosenSuit();
}

namespace Shedding {

// The list is taken by value because the coroutine is suspended at the flights and must own the
// pairs until the last one has landed.
FrameTask RunMoves(Moves moves, bool instant) {
    for (auto [card, stack] : moves) {
        if (instant)
            co_await card->InstantMove(*stack);
        else
            co_await card->MoveTo(*stack);
    }
}

void Open(SheddingGameBase& game, CardRank wild, PropertyTable& props, Moves& moves) {
    std::vector<Card*>& deck = game.Deck->Cards;
    Player& first = *game.CurrentPlayer;
    CardStack& firstHand = *first.Hand;
    if (deck.empty()) return;
    Card* turned = deck.front();
    deck.erase(deck.begin());
    moves.emplace_back(turned, game.Board);
    // At most the four wild cards go to the hand, so a full deck always turns up a plain card.
    while (turned->Rank() == wild && !deck.empty()) {
        // A wild card gets two moves, first to the board and then to the hand. With jacks wild and
        // a stock that begins J, 7, the moves are J to the board, J to the hand, 7 to the board,
        // and a player who held nothing before is then dealt four more cards.
        moves.emplace_back(turned, &firstHand);
        firstHand.Cards.push_back(turned);
        game.OpenPlay.Shown(first.Seat, turned->Id());
        turned = deck.front();
        deck.erase(deck.begin());
        moves.emplace_back(turned, game.Board);
    }
    game.Board->Cards.push_back(turned);
    game.Board->AddTo(props);

    Player* player = &first;
    do {
        CardStack& hand = *player->Hand;
        // Capping the held count at five keeps the unsigned subtraction below from wrapping, and a
        // short stock deals just what it has left.
        const std::size_t held = std::min(hand.Cards.size(), SheddingGameBase::HandCards);
        const std::size_t count = std::min(SheddingGameBase::HandCards - held, deck.size());
        for (std::size_t i = 0; i < count; ++i) {
            moves.emplace_back(deck[i], &hand);
            hand.Cards.push_back(deck[i]);
        }
        deck.erase(deck.begin(), deck.begin() + static_cast<std::ptrdiff_t>(count));
        game.OpenPlay.Dealt(player->Seat, count);
        hand.AddTo(props);
        player = game.Table().Right(*player);
    } while (player != &first);
    game.Deck->AddTo(props);
}

// The collecting order matters beyond this game: the next shuffle permutes this list with a shared
// seed, so devices agree on the deal only if they collected alike.
void CollectCards(SheddingGameBase& game, const Player& winner, PropertyTable& props, Moves& moves) {
    std::vector<Card*>& deck = game.Deck->Cards;
    const Player* player = &winner;
    do {
        CardStack& hand = *player->Hand;
        for (Card* card : hand.Cards) {
            deck.push_back(card);
            moves.emplace_back(card, game.Deck);
        }
        hand.Cards.clear();
        hand.AddTo(props);
        player = game.Table().Right(*player);
    } while (player != &winner);
    std::vector<Card*>& board = game.Board->Cards;
    for (auto it = board.rbegin(); it != board.rend(); ++it) {
        deck.push_back(*it);
        moves.emplace_back(*it, game.Deck);
    }
    board.clear();
    game.Board->AddTo(props);
    game.Deck->AddTo(props);
}

// State and seed go in one write because the Shuffle state reads the seed from the change that
// started it.
void ProposeSeed(SheddingGameBase& game, std::int32_t shuffle) {
    game.TrySetProperties({{GameBase::PropState, shuffle}, {GameBase::PropSeed, GRandom::Instance().Next()}});
}

FrameTask EndGame(SheddingGameBase& game, std::int32_t start) {
    game.HideChosenSuit();
    Player& winner = *game.CurrentPlayer;
    PropertyTable props{{GameBase::PropState, start}};
    Moves moves;
    // The lists are emptied now for the write, while the flights wait until the winner has been
    // shown.
    CollectCards(game, winner, props, moves);
    // One entry per seat: with four players, a winner in seat 2 gives 0, 0, 1, 0.
    std::vector<std::int32_t> award(game.Table().Players().size(), 0);
    award[static_cast<std::size_t>(winner.Seat)] = 1;
    game.AddPointsToWrite(props, award);
    game.TrySetProperties(std::move(props));
    game.ShowResult({&winner}, award, false);
    winner.ColorAsWinner();
    co_await WaitSeconds(SheddingGameBase::WinnerTime);
    co_await RunMoves(std::move(moves), true);
    winner.ResetColor();
    game.Table().GameEnded();
}

void RefillStock(SheddingGameBase& game, StockOrder order, PropertyTable& props, Moves& moves) {
    // With a board of a, b, c and ReverseBoard, c stays, the moves run a, b and the stock begins
    // b, a.
    const std::vector<Card*> turned = TurnBoard(game.Board->Cards, game.Deck->Cards, order);
    for (Card* card : turned) moves.emplace_back(card, game.Deck);
    // The board lay open, so the new front of the stock is known to every seat.
    std::vector<CardId> front;
    // The ids are read from the stock and not from turned, whose order is the opposite under
    // ReverseBoard; TurnBoard has put these cards at the very front.
    for (std::size_t i = 0; i < turned.size(); ++i) front.push_back(game.Deck->Cards[i]->Id());
    game.OpenPlay.StockRebuilt(front);
    game.Board->AddTo(props);
}

bool DropOnBoard(SheddingGameBase& game, Card& card, PropertyTable& props) {
    CardStack& hand = *game.CurrentPlayer->Hand;
    const auto it = std::find(hand.Cards.begin(), hand.Cards.end(), &card);
    if (it == hand.Cards.end()) return false;
    hand.Cards.erase(it);
    hand.AddTo(props);
    game.Board->Cards.push_back(&card);
    game.Board->AddTo(props);
    return true;
}

// Reset covers a standing offer and StopAskingSuit an open picker; each does nothing when its own
// pointer is null.
HumanOffer::~HumanOffer() {
    Reset();
    StopAskingSuit();
}

void HumanOffer::Make(SheddingGameBase& game, const std::vector<Card*>& acceptable,
                      const std::vector<Card*>& unacceptable, Actions actions) {
    Reset();
    _game = &game;
    ShowExtraAction(game, actions.ExtraKind);
    game.AltActionButton.SetActive(true);
    // Extra is copied here because the drop callback below takes over the whole of actions by
    // move.
    game.AltActionButton.OnClick.Connect([this, extra = actions.Extra] {
        Reset();
        ActionExtensions::SafeInvoke(extra);
    });
    _drop = &game.Board->AddBehaviour<Droppable>();
    _drop->OnDropCb = [this, actions = std::move(actions)](Card& card) {
        OnDrop(card, actions);
        return true;
    };
    for (Card* card : unacceptable) card->SetColor(Color::Grey());
    _greyed = unacceptable;
    for (Card* card : acceptable) {
        _drags.push_back(&card->AddBehaviour<Draggable>());
        Clickable& click = card->AddBehaviour<Clickable>();
        click.OnClickCb = [onDrop = _drop->OnDropCb, card] { onDrop(*card); };
        _clicks.push_back(&click);
    }
    // A timeout runs the last card's click callback, which is also the board's drop callback, so
    // it ends in OnDrop like a human's choice; if that card is wild, the suit picker opens.
    game.Timer.Set(game.TurnTime, [this] {
        if (!_clicks.empty()) ActionExtensions::SafeInvoke(_clicks.back()->OnClickCb);
    });
}

// The picker gets a turn's time of its own. Left standing, it names the suit the computer player would: the
// one the hand holds most of, the wild card counted. The hand is the room's, so every device that ran the
// choice would name the same suit; only the human's own device runs it and writes it.
void HumanOffer::OnDrop(Card& card, const Actions& actions) {
    SheddingGameBase& game = *_game;
    Reset();
    if (card.Rank() != actions.Wild) {
        ActionExtensions::SafeInvoke(actions.Drop, card);
        return;
    }
    // From here the offer is in its second phase: _game is already null, so Reset no longer acts
    // and StopAskingSuit has to end it.
    _askingSuit = &game;
    // Both the picker and the timer get this callback; whichever comes first stops the other
    // through StopAskingSuit, so the wild card is dropped once.
    auto chosen = [this, dropWild = actions.DropWild, &card](CardSuit suit) {
        StopAskingSuit();
        ActionExtensions::SafeInvoke(dropWild, card, suit);
    };
    AskSuit(chosen);
    game.Timer.Set(game.TurnTime, [&game, chosen] {
        std::vector<CardId> hand;
        for (const Card* held : game.CurrentPlayer->Hand->Cards) hand.push_back(held->Id());
        if (!hand.empty()) chosen(MostFrequentSuit(hand));
    });
}

// The button says what the next press does: after a draw in Mau-Mau it passes, and says so.
void HumanOffer::ShowExtraAction(SheddingGameBase& game, ExtraAction action) {
    struct Shown {
        const char* symbol;
        Translation caption;
    };
    const Shown shown = action == ExtraAction::Draw   ? Shown{"\u21E9", Translation::ActionDraw}
                        : action == ExtraAction::Pass ? Shown{"\u21E5", Translation::ActionPass}
                                                      : Shown{"\u21CA", Translation::ActionTakePenalty};
    game.AltActionSymbol.SetText(shown.symbol);
    game.AltActionCaption.SetText(Translate::Get(shown.caption));
}

void HumanOffer::StopAskingSuit() {
    // Returns when this offer is not waiting for a suit, so it leaves alone a timer that serves
    // something else.
    if (!_askingSuit) return;
    _askingSuit->Timer.Reset();
    _askingSuit = nullptr;
    CloseSuitPicker();
}

void HumanOffer::Reset() {
    // _game is set only while an offer stands, so a second call does nothing.
    if (!_game) return;
    _game->Timer.Reset();
    _game->Board->RemoveBehaviour(_drop);
    for (Draggable* drag : _drags) drag->Object().RemoveBehaviour(drag);
    for (Clickable* click : _clicks) click->Object().RemoveBehaviour(click);
    for (Card* card : _greyed) card->SetColor(Color::White());
    _game->AltActionButton.SetActive(false);
    _game->AltActionButton.OnClick.DisconnectAll();
    _drop = nullptr;
    _drags.clear();
    _clicks.clear();
    _greyed.clear();
    _game = nullptr;
}

void AskSuit(std::function<void(CardSuit)> onChosen) {
    // Without a picker the callback is discarded, and in OnDrop the timer is then what names the
    // suit.
    if (SuitDialog* picker = SuitDialog::Instance()) picker->Ask(std::move(onChosen));
}

void CloseSuitPicker() {
    SuitDialog* picker = SuitDialog::ExistingInstance();
    if (!picker) return;
    picker->Hide();
    // Listeners left from this turn would otherwise fire with the next choice of suit.
    for (CardSuit suit : AllSuits) picker->ButtonOf(suit).OnClick.DisconnectAll();
}

}  // namespace Shedding

}  // namespace cardroom
