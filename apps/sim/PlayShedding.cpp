// Mau-Mau and Crazy Eights for `cardroom-sim play`: the controllers, and drivers that play the human seat
// through the card affordances, the extra-action button and the suit picker.
#include <memory>
#include <vector>

#include "Cards/Card.h"
#include "Cards/Pointer.h"
#include "Core/Player.h"
#include "Core/Rum.h"
#include "Games/CrazyEights/Game.h"
#include "Games/Maumau/Game.h"
#include "Games/SheddingRules.h"
#include "Platform/Frames.h"
#include "Play.h"
#include "UI/SuitDialog.h"
#include "Utils/SubtractiveRandom.h"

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
class SheddingDriver final : public HumanDriver {
public:
    SheddingDriver(DriverKind kind, TGame& game, SubtractiveRandom& random)
        : _kind(kind), _game(game), _random(random) {}

    void Act() override {
        if (AnswerPicker()) return;
        _askedAt = -1;
        if (!_game.AltActionButton.ActiveInHierarchy()) {
            _turnStep = -1;
            return;
        }
        if (_turnStep != _game.Step()) StartTurn();
        if (_kind == DriverKind::Idle || _lettingTimeRunOut || TimeSinceStart() < _actAt) return;
        if (_kind == DriverKind::Bot)
            PlayLikeTheBot();
        else
            Gesture();
    }

private:
    static std::vector<Card*>& Hand() { return Rum::Me()->Hand->Cards; }

    void StartTurn() {
        _turnStep = _game.Step();
        _lettingTimeRunOut = _kind == DriverKind::Monkey && _random.Next(100) < MonkeyIdlePercent;
        _actAt = TimeSinceStart() + Reaction();
    }

    double Reaction() {
        if (_kind == DriverKind::Bot) return BotReaction;
        // Up to a little over the turn time: some gestures come too late.
        return _random.NextDouble() * (_game.TurnTime + 1.0);
    }

    void PlayLikeTheBot() {
        std::vector<CardId> hand;
        for (const Card* card : Hand()) hand.push_back(card->Id());
        const auto move = TRules::BotMove(hand, _game.CurrentTurn());
        _suit = move.Suit;
        if (move.Kind == decltype(WildDrop)::Drop || move.Kind == WildDrop)
            Pointer::Click(*Hand()[move.Card]);
        else
            _game.AltActionButton.Click();
        _actAt = TimeSinceStart() + BotReaction;
    }

    // A random gesture, legal or not: a click or a drag of any hand card, or the extra action.
    void Gesture() {
        auto& hand = Hand();
        const std::int32_t pick = _random.Next(100);
        if (hand.empty() || pick < 20) {
            _game.AltActionButton.Click();
        } else {
            Card& card =
                *hand[static_cast<std::size_t>(_random.Next(static_cast<std::int32_t>(hand.size())))];
            if (pick < 60) {
                Pointer::Click(card);
            } else if (SceneObject* dragged = Pointer::BeginDrag(card)) {
                Pointer::Drag(*dragged, {_random.NextDouble() * 100, _random.NextDouble() * 100});
                Pointer::EndDrag(*dragged, pick < 85 ? static_cast<SceneObject*>(_game.Board) : nullptr);
            }
        }
        _actAt = TimeSinceStart() + _random.NextDouble() * 2;
    }

    // The suit picker waits without a time limit, so every driver answers it.
    bool AnswerPicker() {
        SuitDialog* picker = SuitDialog::ExistingInstance();
        if (!picker || !picker->ActiveInHierarchy()) return false;
        if (_askedAt < 0) _askedAt = TimeSinceStart();
        const double reaction = _kind == DriverKind::Bot    ? BotReaction
                                : _kind == DriverKind::Idle ? IdleSuitReaction
                                                            : _random.NextDouble() * 3;
        if (TimeSinceStart() - _askedAt < reaction) return true;
        CardSuit suit = _suit;
        if (_kind == DriverKind::Idle) {
            std::vector<CardId> hand;
            for (const Card* card : Hand()) hand.push_back(card->Id());
            suit = hand.empty() ? CardSuit::Club : Shedding::MostFrequentSuit(hand);
        }
        // When every seat names its most frequent suit, the wild cards can circle for ever through a stock
        // rebuilt from the board without shuffling, each player naming a suit the next one lacks; a person
        // names another suit now and then, and so do the scripted players.
        if (_kind == DriverKind::Monkey || _random.Next(SuitWhimOneIn) == 0) suit = AllSuits[_random.Next(4)];
        _askedAt = -1;
        picker->ButtonOf(suit).Click();
        return true;
    }

    DriverKind _kind;
    TGame& _game;
    SubtractiveRandom& _random;
    std::int32_t _turnStep = -1;
    bool _lettingTimeRunOut = false;
    double _actAt = 0;
    double _askedAt = -1;
    CardSuit _suit = CardSuit::Club;
};

template <class TGame, class TRules, class TProps, auto WildDrop>
PlayGame SheddingPlayGame(GameName name) {
    PlayGame game;
    game.Game = name;
    game.InitialProperties = [] { return TProps::Get(); };
    game.MakeController = [] { return std::make_unique<TGame>(); };
    game.MakeDriver = [](DriverKind kind, GameBase& controller,
                         SubtractiveRandom& random) -> std::unique_ptr<HumanDriver> {
        return std::make_unique<SheddingDriver<TGame, TRules, WildDrop>>(
            kind, static_cast<TGame&>(controller), random);
    };
    return game;
}

}  // namespace

const PlayGame* MaumauPlay() {
    static const PlayGame game =
        SheddingPlayGame<Maumau::Game, Maumau::Rules, Maumau::Props, Maumau::MoveKind::DropJack>(
            GameName::Mau);
    return &game;
}

const PlayGame* CrazyEightsPlay() {
    static const PlayGame game = SheddingPlayGame<CrazyEights::Game, CrazyEights::Rules, CrazyEights::Props,
                                                  CrazyEights::MoveKind::DropEight>(GameName::Cre);
    return &game;
}

}  // namespace cardroom::sim
