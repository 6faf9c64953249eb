// Tablanet in the simulator: its room, its controller, and the scripted humans that play it through the
// card affordances.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Cards/Card.h"
#include "Cards/Pointer.h"
#include "Core/Player.h"
#include "Core/Rum.h"
#include "Games/Tablanet/Game.h"
#include "Games/Tablanet/Moves.h"
#include "Games/Tablanet/Props.h"
#include "Games/Tablanet/States/Play.h"
#include "Platform/DeviceContext.h"
#include "Platform/Log.h"
#include "Play.h"
#include "RoomService/RoomService.h"
#include "RoomService/RoomServiceListener.h"
#include "UI/AlertDialog.h"
#include "UI/SharedDialogs.h"
#include "Utils/SubtractiveRandom.h"

namespace cardroom::sim {

namespace {

using Tablanet::Game;
using Tablanet::Moves;
using Tablanet::State;

std::vector<CardId> Ids(const std::vector<Card*>& cards) {
    std::vector<CardId> ids;
    ids.reserve(cards.size());
    for (const Card* card : cards) ids.push_back(card->Id());
    return ids;
}

std::vector<CardId> Ids(const StringArray& refs) {
    std::vector<CardId> ids;
    ids.reserve(refs.size());
    for (const auto& ref : refs) ids.push_back(CardReference::Parse(ref));
    return ids;
}

// Checks on one device that every game's award is what its piles give: when End arrives the room holds
// the piles, the board and the tablas of the last move; the write that follows carries the new totals.
// A difference is an error line, which fails the run.
class ScoreAudit final : public RoomServiceListener {
public:
    explicit ScoreAudit(RoomService& room) : _room(room) { _room.AddListener(this); }
    ~ScoreAudit() override { _room.RemoveListener(this); }
    ScoreAudit(const ScoreAudit&) = delete;
    ScoreAudit& operator=(const ScoreAudit&) = delete;

    void OnRoomPropertiesChanged(const PropertyTable& changed) override {
        const auto state = changed.GetInt(Game::PropState);
        if (state == static_cast<int>(State::End)) return Expect(_room.RoomProperties());
        if (state == static_cast<int>(State::Start) && _expected) Check(_room.RoomProperties());
    }

private:
    void Expect(const PropertyTable& room) {
        const auto stack = [&](const char* key) {
            return Ids(room.GetStringArray(key).value_or(StringArray{}));
        };
        std::map<Team, std::vector<CardId>> piles{{Team::First, stack("Pile0")},
                                                  {Team::Second, stack("Pile1")}};
        const Team last = TeamOfSeat(room.GetInt(Game::PropLast).value_or(0));
        for (CardId card : stack("Board")) piles[last].push_back(card);
        std::map<Team, int> tablas;
        for (Team team : {Team::First, Team::Second})
            tablas[team] = room.GetInt(Game::PropTables(team)).value_or(0);
        _expected = Tablanet::Rules::GetTeamsScore(piles, tablas);
        _pointsBefore.clear();
        for (int seat = 0; seat < _room.CurrentRoom().maxPlayers; ++seat)
            _pointsBefore.push_back(room.GetInt(Player::PropPoints(seat)).value_or(0));
    }

    void Check(const PropertyTable& room) {
        for (std::size_t seat = 0; seat < _pointsBefore.size(); ++seat) {
            const int s = static_cast<int>(seat);
            const int award = room.GetInt(Player::PropPoints(s)).value_or(0) - _pointsBefore[seat];
            const int expected = (*_expected)[TeamOfSeat(s)];
            if (award != expected)
                Log::Error("Seat " + std::to_string(s) + " got " + std::to_string(award) +
                           " points for a game whose piles give " + std::to_string(expected));
        }
        _expected.reset();
    }

    RoomService& _room;
    std::optional<std::map<Team, int>> _expected;
    std::vector<std::int32_t> _pointsBefore;
};

// The gestures a person makes at the table, and what such a person sees of it.
class TablanetDriver : public HumanDriver {
public:
    TablanetDriver(Game& game, SubtractiveRandom& random)
        : _game(game), _random(random), _audit(RoomService::Of(game.Device())) {}

    void Act() override {
        Tablanet::Play* turn = _game.HumanTurn();
        if (!turn) return Waiting();
        if (_game.Step() != _turnStep) {
            _turnStep = _game.Step();
            NewTurn();
        }
        OnTurn(*turn);
    }

protected:
    virtual void NewTurn() {}
    virtual void OnTurn(Tablanet::Play& turn) = 0;
    virtual void Waiting() {}

    double Now() const { return _game.Device().GetClock().Now(); }
    double Between(double low, double high) { return low + (high - low) * _random.NextDouble(); }
    bool Chance(double p) { return _random.NextDouble() < p; }
    template <class T>
    T* Any(const std::vector<T*>& items) {
        if (items.empty()) return nullptr;
        return items[static_cast<std::size_t>(_random.Next(static_cast<std::int32_t>(items.size())))];
    }

    const std::vector<Card*>& Hand() const {
        static const std::vector<Card*> none;
        Player* me = Rum::Me();
        return me && me->Hand ? me->Hand->Cards : none;
    }
    const std::vector<Card*>& Board() const { return _game.Board->Cards; }

    static void Click(Card& card) { Pointer::Click(card); }
    // A drag that lets go over `target` (the board, one of its cards, or nothing).
    static void Drag(Card& card, SceneObject* target) {
        SceneObject* dragged = Pointer::BeginDrag(card);
        if (!dragged) return;
        Pointer::Drag(*dragged, {0, 0});
        Pointer::EndDrag(*dragged, target);
    }
    // Plays the card as a person would: by a click or by dragging it onto the board.
    void PlayCard(Card& card) {
        if (Chance(0.5))
            Click(card);
        else
            Drag(card, _game.Board);
    }

    Game& _game;
    SubtractiveRandom& _random;

private:
    ScoreAudit _audit;
    std::int32_t _turnStep = -1;
};

// Plays the computer player's choice after a moment's thought, checked against the rule first: a capture the
// rule would refuse becomes a give.
class BotDriver final : public TablanetDriver {
public:
    using TablanetDriver::TablanetDriver;

private:
    void NewTurn() override {
        _actAt = Now() + Between(0.3, 2.0);
        _done = false;
    }
    void OnTurn(Tablanet::Play&) override {
        if (_done || Now() < _actAt) return;
        _done = true;
        const std::vector<Card*> hand = Hand();
        const std::vector<Card*> board = Board();
        if (hand.empty()) return;
        if (auto take = Moves::GetBotTakeMove(Ids(hand), Ids(board))) {
            std::vector<Card*> selected;
            for (std::size_t b : take->BoardIndices) selected.push_back(board[b]);
            Card& handCard = *hand[take->HandIndex];
            if (Moves::IsLegalTake(handCard.Id(), Ids(selected))) {
                for (Card* card : selected) Click(*card);
                return PlayCard(handCard);
            }
        }
        PlayCard(*hand[Moves::GetBotGiveMove(Ids(hand))]);
    }

    double _actAt = 0;
    bool _done = false;
};

// Random gestures: selections and deselections of board cards, clicks and drags of hand cards (illegal
// captures included), drops beside the board, drags held over several frames, closing the alert, and now and
// then a turn left to time out.
class MonkeyDriver final : public TablanetDriver {
public:
    using TablanetDriver::TablanetDriver;

private:
    void NewTurn() override {
        _sleeping = Chance(0.15);
        _nextAt = Now() + Between(0.05, 1.5);
    }

    void Waiting() override {
        EndHeldDrag();
        // Gestures while another seat is on turn reach no affordance.
        if (Chance(0.002))
            if (Card* card = Any(Hand())) Click(*card);
    }

    void OnTurn(Tablanet::Play&) override {
        if (_sleeping || Now() < _nextAt) return;
        _nextAt = Now() + Between(0.05, 1.2);
        if (_held) return EndHeldDrag();
        const double r = _random.NextDouble();
        if (r < 0.40) {
            if (Card* card = Any(Board())) Click(*card);
        } else if (r < 0.60) {
            if (Card* card = Any(Hand())) Click(*card);
        } else if (r < 0.75) {
            if (Card* card = Any(Hand()))
                Drag(*card, Chance(0.5) ? static_cast<SceneObject*>(_game.Board) : Any(Board()));
        } else if (r < 0.82) {
            if (Card* card = Any(Hand()))
                Drag(*card, Chance(0.5) ? nullptr : static_cast<SceneObject*>(Any(Hand())));
        } else if (r < 0.90) {
            HoldDrag();
        } else {
            CloseAlert();
        }
    }

    void HoldDrag() {
        Card* card = Any(Hand());
        if (!card) return;
        _held = Pointer::BeginDrag(*card);
        if (_held) Pointer::Drag(*_held, {Between(-100, 100), Between(-100, 100)});
    }
    void EndHeldDrag() {
        if (!_held) return;
        SceneObject* held = std::exchange(_held, nullptr);
        Pointer::EndDrag(*held, Chance(0.7) ? _game.Board : nullptr);
    }
    static void CloseAlert() {
        if (AlertDialog* alert = SharedDialogs::AlertDialog(); alert && alert->IsShown())
            alert->CloseButton.Click();
    }

    bool _sleeping = false;
    double _nextAt = 0;
    SceneObject* _held = nullptr;
};

// Never acts: every turn ends with the timeout's give.
class IdleDriver final : public TablanetDriver {
public:
    using TablanetDriver::TablanetDriver;

private:
    void OnTurn(Tablanet::Play&) override {}
};

std::unique_ptr<HumanDriver> MakeDriver(DriverKind kind, GameBase& base, SubtractiveRandom& random) {
    auto& game = static_cast<Game&>(base);
    switch (kind) {
        case DriverKind::Bot:
            return std::make_unique<BotDriver>(game, random);
        case DriverKind::Monkey:
            return std::make_unique<MonkeyDriver>(game, random);
        case DriverKind::Idle:
            return std::make_unique<IdleDriver>(game, random);
    }
    return nullptr;
}

}  // namespace

const PlayGame* TablanetPlay() {
    static const PlayGame game{GameName::Tbl, [] { return Tablanet::Props::Get(); },
                               [] {
                                   SharedDialogs::RegisterDefaultTemplates();
                                   return std::make_unique<Game>();
                               },
                               MakeDriver};
    return &game;
}

}  // namespace cardroom::sim
