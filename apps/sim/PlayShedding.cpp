// Mau-Mau and Crazy Eights for `cardroom-sim play`: the controllers, and drivers that play the human seat
// through the card affordances, the extra-action button and the suit picker.
#include <memory>
#include <vector>

#include "Games/CrazyEights/Game.h"
#include "Games/Maumau/Game.h"
#include "Games/SheddingRules.h"
#include "GestureDriver.h"
#include "Play.h"
#include "StrongMoves.h"
#include "UI/SuitDialog.h"

namespace cardroom::sim {

namespace {

// Seconds a scripted human takes to react.
constexpr double BotReaction = 0.2;
constexpr double IdleSuitReaction = 1.0;
// Of the monkey's turns, the share it lets run out.
constexpr std::int32_t MonkeyIdlePercent = 20;
// How rarely the bot and idle drivers name a suit at random instead of their most frequent one.
constexpr std::int32_t SuitWhimOneIn = 4;

// Plays this device's human in a shedding game. It acts only while the game offers the human a move (the
// extra-action button is up) or asks him for a suit, as a person at the table would.
template <class TGame, class TRules, auto WildDrop>
class SheddingDriver final : public GestureDriver<TGame> {
public:
    using Base = GestureDriver<TGame>;
    using Base::Base;

private:
    using Base::_game;
    using Base::ActIn;
    using Base::Any;
    using Base::BoardStack;
    using Base::Click;
    using Base::Hand;
    using Base::Ids;
    using Base::Kind;
    using Base::Now;
    using Base::Random;

    std::optional<std::intptr_t> Turn() const override {
        if (!_game.AltActionButton.ActiveInHierarchy()) return std::nullopt;
        return _game.Step();
    }

    void NewTurn() override {
        _lettingTimeRunOut = Kind() == DriverKind::Monkey && Random().Next(100) < MonkeyIdlePercent;
        ActIn(Reaction());
    }

    double Reaction() {
        if (Kind() == DriverKind::Bot) return BotReaction;
        // Up to a little over the turn time: some gestures come too late.
        return Random().NextDouble() * (_game.TurnTime + 1.0);
    }

    void OnTime() override {
        if (Kind() == DriverKind::Idle || _lettingTimeRunOut) return;
        if (Kind() == DriverKind::Bot)
            PlayLikeTheBot();
        else
            Gesture();
    }

    void PlayLikeTheBot() {
        _strong = OwnSeatPlaysStrong(_game);
        const auto move = _strong ? ChooseStrong(_game, TGame::StrongMove)
                                  : TRules::BotMove(Ids(Hand()), _game.CurrentTurn());
        _suit = move.Suit;
        if (move.Kind == decltype(WildDrop)::Drop || move.Kind == WildDrop)
            Click(*Hand()[move.Card]);
        else
            _game.AltActionButton.Click();
        ActIn(BotReaction);
    }

    // A random gesture, legal or not: a click or a drag of any hand card, or the extra action.
    void Gesture() {
        const auto& hand = Hand();
        const std::int32_t pick = Random().Next(100);
        if (hand.empty() || pick < 20) {
            _game.AltActionButton.Click();
        } else {
            Card& card = *Any(hand);
            if (pick < 60) {
                Click(card);
            } else if (SceneObject* dragged = Pointer::BeginDrag(card)) {
                Pointer::Drag(*dragged, {Random().NextDouble() * 100, Random().NextDouble() * 100});
                Pointer::EndDrag(*dragged, pick < 85 ? BoardStack() : nullptr);
            }
        }
        ActIn(Random().NextDouble() * 2);
    }

    // The suit picker waits without a time limit, so every driver answers it.
    bool Interject() override {
        SuitDialog* picker = SuitDialog::ExistingInstance();
        if (!picker || !picker->ActiveInHierarchy()) {
            _askedAt = -1;
            return false;
        }
        if (_askedAt < 0) _askedAt = Now();
        const double reaction = Kind() == DriverKind::Bot    ? BotReaction
                                : Kind() == DriverKind::Idle ? IdleSuitReaction
                                                             : Random().NextDouble() * 3;
        if (Now() - _askedAt < reaction) return true;
        CardSuit suit = _suit;
        if (Kind() == DriverKind::Idle) {
            const std::vector<CardId> hand = Ids(Hand());
            suit = hand.empty() ? CardSuit::Club : Shedding::MostFrequentSuit(hand);
        }
        // When every seat names its most frequent suit, the wild cards can circle for ever through a stock
        // rebuilt from the board without shuffling, each player naming a suit the next one lacks; a person
        // names another suit now and then, and so do the scripted players.
        // The strong player's suit is its search's, not a whim.
        if (Kind() == DriverKind::Monkey || (!_strong && Random().Next(SuitWhimOneIn) == 0))
            suit = AllSuits[Random().Next(4)];
        _askedAt = -1;
        picker->ButtonOf(suit).Click();
        return true;
    }

    bool _lettingTimeRunOut = false;
    bool _strong = false;
    double _askedAt = -1;
    CardSuit _suit = CardSuit::Club;
};

}  // namespace

const PlayGame* MaumauPlay() {
    static const PlayGame game =
        PlayedBy<Maumau::Game, SheddingDriver<Maumau::Game, Maumau::Rules, Maumau::MoveKind::DropJack>>(
            GameName::Mau, Maumau::Props::Get);
    return &game;
}

const PlayGame* CrazyEightsPlay() {
    static const PlayGame game =
        PlayedBy<CrazyEights::Game,
                 SheddingDriver<CrazyEights::Game, CrazyEights::Rules, CrazyEights::MoveKind::DropEight>>(
            GameName::Cre, CrazyEights::Props::Get);
    return &game;
}

}  // namespace cardroom::sim
