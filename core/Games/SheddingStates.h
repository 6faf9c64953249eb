#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Cards/Card.h"
#include "Core/GameRoom.h"
#include "Core/Player.h"
#include "Extensions/EnumerableExtensions.h"
#include "Extensions/ListExtensions.h"
#include "Games/SheddingGame.h"
#include "Games/StateImpl.h"
#include "Games/Strong/Think.h"
#include "Platform/Frames.h"
#include "Platform/Log.h"
#include "Utils/SubtractiveRandom.h"

// The states of the shedding family, over a game TGame derived from SheddingGame. Each game names them with
// thin classes of its own (its log lines and its tests speak of "Dropped", "Taken" ...) and adds its hooks.
namespace cardroom::Shedding {

// The base of the family's states: Ctx is the game's controller, and every state is built from the change of
// "state" that queued it.
template <class TGame>
class StateImpl : public cardroom::StateImpl<TGame> {
public:
    using State = typename TGame::State;
    using cardroom::StateImpl<TGame>::StateImpl;

protected:
    static void SetState(PropertyTable& props, State state) {
        props.Set(GameBase::PropState, static_cast<std::int32_t>(state));
    }
};

// Every card that would go on the board now (the wild cards among them when `wild`): what a seat that draws
// or passes is seen not to hold, and what a classic player plays the first of.
template <class TGame>
Strong::CardSet AcceptableNow(const TGame& game, bool wild = true) {
    const typename TGame::Turn turn = game.CurrentTurn();
    Strong::CardSet cards = 0;
    if (game.Board->Cards.empty()) return cards;
    for (CardSuit suit : AllSuits)
        for (CardRank rank : CardReference::AllRanks())
            if ((wild || rank != TGame::Rules::Wild) && TGame::Rules::IsAcceptable({suit, rank}, turn))
                cards |= Strong::CardBit({suit, rank});
    return cards;
}

// The state object for the value of "state" among `TStates` (each names its value as Value), built from the
// change; none for a value that none of them has.
template <class... TStates, class TGame>
std::unique_ptr<GameState> MakeState(TGame& game, std::int32_t value, const PropertyTable& changed) {
    std::unique_ptr<GameState> state;
    ((static_cast<std::int32_t>(TStates::Value) == value &&
      (state = std::make_unique<TStates>(game, changed))) ||
     ...);
    return state;
}

// A new game: every device proposes a shuffle seed; the first write wins.
template <class TGame>
class Start : public StateImpl<TGame> {
public:
    static constexpr auto Value = TGame::State::Start;
    Start(TGame& game, const PropertyTable& /*changed*/) : StateImpl<TGame>(game) {}

    FrameTask Handle() override {
        ProposeSeed(this->Ctx, static_cast<std::int32_t>(TGame::State::Shuffle));
        co_return;
    }
};

// Shuffles the stock with the room's seed, turns up the first card that is not wild (the wild cards go to the
// player on turn) and deals five cards to everyone.
template <class TGame>
class Shuffle : public StateImpl<TGame> {
public:
    static constexpr auto Value = TGame::State::Shuffle;
    Shuffle(TGame& game, const PropertyTable& changed)
        : StateImpl<TGame>(game), _seed(changed.GetInt(GameBase::PropSeed).value_or(0)) {}

    FrameTask Handle() override {
        TGame& game = this->Ctx;
        game.OpenPlay.Clear();
        SubtractiveRandom random(_seed);
        ListExtensions::Shuffle(game.Deck->Cards, random);
        PropertyTable props;
        Moves moves;
        Open(game, TGame::Rules::Wild, props, moves);
        game.OnOpened(props);
        this->SetState(props, TGame::State::Play);
        game.TrySetProperties(std::move(props));
        co_await RunMoves(std::move(moves));
    }

private:
    std::int32_t _seed;
};

// The decision of the player on turn. Only the device that moves for him decides: this device's human
// through the card affordances under the turn timer, or a computer player on the master client. Without an
// acceptable card the move that drops nothing is made for him.
template <class TGame>
class Play : public StateImpl<TGame> {
public:
    using Rules = typename TGame::Rules;
    using State = typename TGame::State;
    static constexpr auto Value = State::Play;
    Play(TGame& game, const PropertyTable& /*changed*/) : StateImpl<TGame>(game) {}

    FrameTask Handle() override {
        this->Ctx.CurrentPlayer->ColorAsOnTurn();
        co_await WaitUntil([this] { return this->Ctx.TurnIsLocalOrQueued(); });
        if (this->Ctx.HasQueuedStates()) co_return;
        co_await Decide();
    }

private:
    FrameTask Decide() {
        TGame& game = this->Ctx;
        _hasPlayed = false;
        const typename TGame::Turn turn = game.CurrentTurn();
        EnumerableExtensions::Split(
            game.CurrentPlayer->Hand->Cards,
            [&turn](const Card* card) { return Rules::IsAcceptable(card->Id(), turn); }, _acceptable,
            _unacceptable);
        if (_acceptable.empty()) {
            // The human has no choice: each draw, the pass or the penalty is made for him.
            if (!game.AnswersAtOnce(turn)) co_await WaitSeconds(game.Table().BotTime());
            Apply(Rules::DrawAction(turn));
            co_return;
        }
        if (game.CurrentPlayer->Bot && game.PlaysStrong(*game.CurrentPlayer)) {
            auto move = Strong::Think(TGame::StrongMove, game.Observe(*game.CurrentPlayer));
            co_await WaitSeconds(game.Table().BotTime());
            ApplyChecked(move.get(), turn);
            co_return;
        }
        if (game.CurrentPlayer->Bot) {
            co_await WaitSeconds(game.Table().BotTime());
            std::vector<CardId> hand;
            for (const Card* card : game.CurrentPlayer->Hand->Cards) hand.push_back(card->Id());
            Apply(Rules::BotMove(hand, turn));
            co_return;
        }
        _offer.Make(
            game, _acceptable, _unacceptable,
            {[this, turn] { Apply(Rules::DrawAction(turn)); }, ExtraActionOf(Rules::DrawAction(turn).Kind),
             Rules::Wild, [this](Card& card) { Drop(card); },
             [this](Card& card, CardSuit suit) { DropWild(card, suit); }});
        // Only this device writes this step; a state queued meanwhile would be another device's, and ends
        // the turn rather than leave the table waiting.
        co_await WaitUntil([this] { return _hasPlayed || this->Ctx.HasQueuedStates(); });
        _offer.Reset();
    }

    static ExtraAction ExtraActionOf(typename TGame::MoveKind kind) {
        if (kind == TGame::MoveKind::Take) return ExtraAction::Draw;
        if (kind == TGame::MoveKind::Pass) return ExtraAction::Pass;
        return ExtraAction::TakePenalty;
    }

    void Apply(const typename TGame::Move& move) {
        std::vector<Card*>& hand = this->Ctx.CurrentPlayer->Hand->Cards;
        if (move.Kind == TGame::MoveKind::Drop)
            Drop(*hand[move.Card]);
        else if (move.Kind == Rules::DropWild)
            DropWild(*hand[move.Card], move.Suit);
        else
            Write(this->Ctx.StateOf(move.Kind), {});
    }

    // A move of the strong player, played only if the rule allows it; otherwise the classic move.
    void ApplyChecked(const typename TGame::Move& move, const typename TGame::Turn& turn) {
        const std::vector<Card*>& hand = this->Ctx.CurrentPlayer->Hand->Cards;
        const bool drops = move.Kind == TGame::MoveKind::Drop || move.Kind == Rules::DropWild;
        const bool legal =
            !drops || (move.Card < hand.size() && Rules::IsAcceptable(hand[move.Card]->Id(), turn) &&
                       (move.Kind == Rules::DropWild) == (hand[move.Card]->Rank() == Rules::Wild));
        if (legal && (drops || move == Rules::DrawAction(turn))) return Apply(move);
        std::vector<CardId> ids;
        for (const Card* card : hand) ids.push_back(card->Id());
        Apply(Rules::BotMove(ids, turn));
    }

    void Drop(Card& card) { Write(State::Dropped, {{TGame::PropDropCard, card.Name()}}); }

    void DropWild(Card& card, CardSuit suit) {
        Write(TGame::DroppedWild,
              {{TGame::PropDropCard, card.Name()}, {TGame::PropChosenSuit, static_cast<std::int32_t>(suit)}});
    }

    // Writes the move: with the compare-and-set for a computer player, without for this device's human.
    void Write(State state, PropertyTable props) {
        this->SetState(props, state);
        this->Ctx.OnMoveWritten(props);
        if (this->Ctx.CurrentPlayer->Bot)
            this->Ctx.TrySetProperties(std::move(props));
        else
            this->Ctx.SetProperties(std::move(props));
        _hasPlayed = true;
    }

    bool _hasPlayed = false;
    std::vector<Card*> _acceptable;
    std::vector<Card*> _unacceptable;
    HumanOffer _offer;
};

// The player on turn has dropped a card on the board: unless it was his last card, which ends the game, the
// game applies what the card does and the next player is on turn.
template <class TGame>
class Dropped : public StateImpl<TGame> {
public:
    static constexpr auto Value = TGame::State::Dropped;
    Dropped(TGame& game, const PropertyTable& changed)
        : StateImpl<TGame>(game), _handCardRef(game.DropCardOf(changed)) {}

    FrameTask Handle() override {
        TGame& game = this->Ctx;
        Card* card = game.GetCard(_handCardRef);
        if (card) RecordPlay(game, card->Id());
        game.CurrentPlayer->ResetColor();
        game.OnTurnOver();
        PropertyTable props;
        if (!card || !DropOnBoard(game, *card, props)) {
            Log::Error("Dropped: " + _handCardRef + " is not in the hand on turn");
            co_return;
        }
        if (!game.CurrentPlayer->Hand->Cards.empty()) {
            game.ApplyEffect(*card, props);
            game.CurrentPlayer = game.NextPlayer();
            props.Set(GameBase::PropCurrent, game.CurrentPlayer->Seat);
            this->SetState(props, TGame::State::Play);
        } else {
            this->SetState(props, TGame::State::End);
        }
        game.TrySetProperties(std::move(props));
        game.HideChosenSuit();
        co_await card->MoveTo(*game.Board);
    }

private:
    // What would have gone beside the card tells where in the hand it lay: a computer player drops the
    // first card in its hand's order that goes, and a wild card only when no other card would go.
    void RecordPlay(TGame& game, CardId card) const {
        const std::int32_t seat = game.CurrentPlayer->Seat;
        game.OpenPlay.Played(seat, card, AcceptableNow(game), AcceptableNow(game, false));
        if (card.Rank != TGame::Rules::Wild) return;
        if (const auto named = NamedSuit()) game.OpenPlay.Named(seat, *named, card.Suit);
    }

protected:
    // The suit a dropped wild card names.
    virtual std::optional<CardSuit> NamedSuit() const { return std::nullopt; }

private:
    std::string _handCardRef;
};

// A dropped wild card: the drop, then the named suit is shown and must be followed.
template <class TGame>
class DroppedWild : public Dropped<TGame> {
public:
    static constexpr auto Value = TGame::DroppedWild;
    DroppedWild(TGame& game, const PropertyTable& changed)
        : Dropped<TGame>(game, changed), _chosenSuit(game.ChosenSuitOf(changed)) {}

    FrameTask Handle() override {
        co_await Dropped<TGame>::Handle();
        this->Ctx.ChosenSuit = _chosenSuit;
        this->Ctx.ShowChosenSuit();
    }

protected:
    std::optional<CardSuit> NamedSuit() const override { return _chosenSuit; }

private:
    CardSuit _chosenSuit;
};

// The player on turn passes; the next player is on turn.
template <class TGame>
class Passed : public StateImpl<TGame> {
public:
    static constexpr auto Value = TGame::State::Passed;
    Passed(TGame& game, const PropertyTable& /*changed*/) : StateImpl<TGame>(game) {}

    FrameTask Handle() override {
        TGame& game = this->Ctx;
        game.OpenPlay.HeldNone(game.CurrentPlayer->Seat, AcceptableNow(game));
        game.CurrentPlayer->ResetColor();
        game.OnTurnOver();
        game.CurrentPlayer = game.NextPlayer();
        PropertyTable props{{GameBase::PropCurrent, game.CurrentPlayer->Seat}};
        this->SetState(props, TGame::State::Play);
        game.TrySetProperties(std::move(props));
        co_return;
    }
};

// The player on turn draws one card from the front of the stock and goes on with his turn. An empty stock is
// first rebuilt from the board under its top card, in the game's DrawOrder; a game that RefillsAfterDraw
// rebuilds it as soon as the draw empties it.
template <class TGame>
class Taken : public StateImpl<TGame> {
public:
    static constexpr auto Value = TGame::State::Taken;
    Taken(TGame& game, const PropertyTable& /*changed*/) : StateImpl<TGame>(game) {}

    FrameTask Handle() override {
        TGame& game = this->Ctx;
        game.OpenPlay.HeldNone(game.CurrentPlayer->Seat, AcceptableNow(game));
        std::vector<Card*>& deck = game.Deck->Cards;
        CardStack& hand = *game.CurrentPlayer->Hand;
        PropertyTable props;
        Moves moves;
        if (deck.empty()) RefillStock(game, TGame::DrawOrder, props, moves);
        // Play makes another move when nothing can be drawn; such a write from elsewhere draws nothing.
        if (!deck.empty()) {
            game.OpenPlay.Drew(game.CurrentPlayer->Seat, 1, deck.size());
            Card* card = deck.front();
            deck.erase(deck.begin());
            moves.emplace_back(card, &hand);
            hand.Cards.push_back(card);
        }
        hand.AddTo(props);
        if (TGame::RefillsAfterDraw && deck.empty()) RefillStock(game, TGame::DrawOrder, props, moves);
        game.Deck->AddTo(props);
        game.OnDrawn(props);
        this->SetState(props, TGame::State::Play);
        game.TrySetProperties(std::move(props));
        co_await RunMoves(std::move(moves));
    }
};

// The player on turn has emptied his hand: he gains a point, every card goes back to the stock and the next
// game starts with him on turn.
template <class TGame>
class End : public StateImpl<TGame> {
public:
    static constexpr auto Value = TGame::State::End;
    End(TGame& game, const PropertyTable& /*changed*/) : StateImpl<TGame>(game) {}

    FrameTask Handle() override {
        co_await EndGame(this->Ctx, static_cast<std::int32_t>(TGame::State::Start));
    }
};

}  // namespace cardroom::Shedding
