#include "Games/GameBase.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "Cards/Card.h"
#include "Cards/CardId.h"
#include "Cards/CardStack.h"
#include "Core/GameRoom.h"
#include "Core/Player.h"
#include "Games/Strong/ObserveRoom.h"
#include "Games/Team.h"
#include "Localization/Translate.h"
#include "Platform/Frames.h"
#include "Platform/Log.h"
#include "RoomService/RoomService.h"
#include "Utils/Singleton.h"

namespace cardroom {

namespace {

// Seconds as the state log lines show them.
std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

}  // namespace

std::string GameState::ClassName() const {
    return detail::ShortTypeName(typeid(*this));
}

// The room service's events reach the controller only while it is active. A state value that is outside
// the game's table is an error of the device that wrote it; it is logged here so that it cannot take down
// the delivery of the room's other events.
class GameBase::Events final : public RoomServiceListener {
public:
    explicit Events(GameBase& game) : _game(game) {}
    void OnRoomPropertiesChanged(const PropertyTable& changed) override {
        // What changed while the device was away is no state to run: the room controller starts the game
        // again from the whole room once it is back (OnReconnected).
        if (_game.Room().CatchingUp()) return;
        try {
            _game.OnRoomPropertiesChanged(changed);
        } catch (const std::exception& e) {
            Log::Error(std::string("Refused a state: ") + e.what());
        }
    }

private:
    GameBase& _game;
};

GameBase::GameBase(std::string name) : RoomGame(std::move(name)), _room(RoomService::Of(Device())) {
    MoveNotice.SetParent(this);
    Result.SetParent(this);
    // A controller waits inactive in its table area until the room is full.
    SetActive(false);
}

GameBase::~GameBase() {
    if (_events) Room().RemoveListener(_events.get());
}

RoomService& GameBase::Room() const {
    return _room;
}

void GameBase::SetTable(std::unique_ptr<GameRoom> table) {
    _table = std::move(table);
}

GameRoom& GameBase::Table() const {
    if (!_table) throw std::logic_error(Name() + " is played in no room");
    return *_table;
}

std::string GameBase::CardRefOf(const PropertyTable& changed, const char* key) {
    auto ref = changed.GetString(key);
    if (!ref || !CardReference::TryParse(*ref))
        throw std::invalid_argument(std::string("no card reference under \"") + key + "\"");
    return *ref;
}

Player* GameBase::PlayerAt(std::int32_t seat) const {
    const auto& players = Table().Players();
    if (seat < 0 || static_cast<std::size_t>(seat) >= players.size())
        throw std::out_of_range("no seat " + std::to_string(seat) + " at a table of " +
                                std::to_string(players.size()));
    return players[static_cast<std::size_t>(seat)];
}

Player* GameBase::SeatInRoom(const PropertyTable& room, const char* key) const {
    try {
        return PlayerAt(room.GetInt(key).value_or(0));
    } catch (const std::out_of_range& e) {
        // Some device wrote a seat this table does not have. The first seat stands in, so that the
        // controller still runs and takes the room's next state instead of failing its activation.
        Log::Error("Refused the room's \"" + std::string(key) + "\": " + e.what());
        return PlayerAt(0);
    }
}

// ---- Activation

void GameBase::OnActivated() {
    _running = true;
    const PropertyTable& room = Room().RoomProperties();
    SetUpTeams();
    TurnTime = GetTurnTime(Table().Speed());
    CreateHands();
    ActivatePiles();
    if (Deck) Deck->SetActive(true);
    if (Board) Board->SetActive(true);
    if (Player* me = Table().Me(); me && me->Hand) me->Hand->SetScale({1.9, 1.9});
    _step = room.GetInt(PropStep).value_or(0);
    CurrentPlayer = SeatInRoom(room, PropCurrent);
    ReadRoomKeys(room);
    BufferedStatesQueue.clear();
    _queuedChanges.clear();
    _stacksOfRoom = room;
    _events = std::make_unique<Events>(*this);
    Room().AddListener(_events.get());
    _events->OnRoomPropertiesChanged(room);
    StartTask(Loop());
}

void GameBase::CreateHands() {
    DestroyHands();
    for (Player* player : Table().Players()) {
        auto hand = CopyHandTemplate();
        hand->SetParent(player);
        // The name first: on activation the stack loads the room key of its name.
        hand->SetName("Hand" + std::to_string(player->Seat));
        hand->SetSiblingIndex(0);
        hand->AreCardsShown = player->Me;
        hand->SetActive(true);
        player->Hand = hand.get();
        _hands.push_back(std::move(hand));
    }
}

void GameBase::DestroyHands() {
    for (Player* player : Table().Players()) player->Hand = nullptr;
    _hands.clear();
}

// ---- Deactivation (the scene object has already stopped Loop and every other task of the controller)

void GameBase::OnDeactivated() {
    if (!_running) return;  // the controller is made inactive
    _running = false;
    if (_events) {
        Room().RemoveListener(_events.get());
        _events.reset();
    }
    RestorePiles();
    HideControls();
    MoveNotice.Hide();
    Result.Hide();
    for (auto& hand : _hands) hand->SetActive(false);
    DeactivatePiles();
    if (Deck) Deck->SetActive(false);
    if (Board) Board->SetActive(false);
    DestroyHands();
    BufferedStatesQueue.clear();
    _queuedChanges.clear();
    CurrentPlayer = nullptr;
}

// ---- States

void GameBase::OnRoomPropertiesChanged(const PropertyTable& changed) {
    const auto value = changed.GetInt(PropState);
    if (!value) return;
    const std::string_view name = StateName(*value);
    const auto step = Room().RoomProperties().GetInt(PropStep).value_or(0);
    Log::Info(std::string(name) + " " + std::to_string(step) + "\t" + Seconds(TimeSinceStart()));
    auto state = CreateState(*value, changed);
    if (!state) return;
    BufferedStatesQueue.push_back(std::move(state));
    if (_checkAgreement) _queuedChanges.push_back(changed);
}

FrameTask GameBase::Loop() {
    for (;;) {
        co_await WaitUntil([this] { return !BufferedStatesQueue.empty(); });
        std::unique_ptr<GameState> state = std::move(BufferedStatesQueue.front());
        BufferedStatesQueue.pop_front();
        if (_checkAgreement && !_queuedChanges.empty()) {
            CheckAgreement(_queuedChanges.front());
            _queuedChanges.pop_front();
        }
        Log::Info(state->ClassName() + "\t" + Seconds(TimeSinceStart()));
        // A state that fails (a move naming cards this device does not hold ...) must not end the loop:
        // the device would never run another state. The failure is logged and the room's next state runs.
        try {
            co_await state->Handle();
        } catch (const std::exception& e) {
            Log::Error("State " + state->ClassName() + " failed: " + e.what());
        }
        ++_step;
        ++_statesRun;
    }
}

Strong::Observation GameBase::Observe(const Player& seat) const {
    const PropertyTable& room = Room().RoomProperties();
    const auto game = static_cast<GameName>(room.GetInt("game").value_or(static_cast<int>(GameName::All)));
    Strong::Observation view =
        Strong::ObserveRoom(room, game, seat.Seat, static_cast<std::int32_t>(Table().Players().size()));
    if (const Strong::PlayRecord* record = Record()) {
        for (const auto& each : record->Seats()) {
            view.NamedSuit.push_back(each.NamedSuit);
            view.NamedWithSuit.push_back(each.NamedWithSuit);
            view.Events.push_back(each.Events);
        }
        view.KnownStock = record->KnownStock();
    }
    return view;
}

bool GameBase::PlaysStrong(const Player& seat) const {
    if (!seat.Bot || Table().LevelOf(seat) != BotLevel::Strong || !seat.Hand) return false;
    const Strong::Observation view = Observe(seat);
    std::vector<CardId> hand, board;
    for (const Card* card : seat.Hand->Cards) hand.push_back(card->Id());
    if (Board)
        for (const Card* card : Board->Cards) board.push_back(card->Id());
    return view.Hand == hand && view.Stack("Board") == board;
}

bool GameBase::TurnIsLocalOrQueued() const {
    return HasQueuedStates() || (CurrentPlayer && CurrentPlayer->Local());
}

void GameBase::SetProperties(PropertyTable props) {
    props.Set(PropStep, _step + 1);
    Table().SetRoomProperties(std::move(props), {});
}

void GameBase::TrySetProperties(PropertyTable props) {
    props.Set(PropStep, _step + 1);
    Table().SetRoomProperties(std::move(props), PropertyTable{{PropStep, _step}});
}

// Points are counted once per game, and every device shows the same total, because no device adds points
// to its own copy. The end of a game is a state that every device runs and that needs no decision, so each
// device computes the successor write and sends it with the compare-and-set on "step"; that write also
// carries every seat's new total ("player{n}-Points" = the points the writer shows + the seat's award). The
// room applies exactly one of these writes, and every seat object, on every device, takes its points from
// the room's change as it arrives (Player::OnRoomPropertiesChanged). A device that receives the winning
// write before it has run its own end of game still computes a candidate from the raised totals, but that
// candidate can never be applied: having received the write, the device expects a "step" the room has
// already left. So the one written total is the agreed one, and a game's award is in it exactly once.
void GameBase::AddPointsToWrite(PropertyTable& successor,
                                const std::vector<std::int32_t>& awardBySeat) const {
    for (const Player* player : Table().Players()) {
        const auto seat = static_cast<std::size_t>(player->Seat);
        const std::int32_t award = seat < awardBySeat.size() ? awardBySeat[seat] : 0;
        successor.Set(Player::PropPoints(player->Seat), player->Points + award);
    }
}

// ---- Cards

std::vector<CardStack*> GameBase::Stacks() const {
    std::vector<CardStack*> stacks;
    for (const auto& hand : _hands) stacks.push_back(hand.get());
    if (Deck) stacks.push_back(Deck);
    if (Board) stacks.push_back(Board);
    return stacks;
}

Card* GameBase::GetCard(std::string_view cardRef) const {
    for (const CardStack* stack : Stacks())
        for (Card* card : stack->Cards)
            if (card->Name() == cardRef && card->ActiveInHierarchy()) return card;
    return nullptr;
}

std::vector<Card*> GameBase::GetCards(const StringArray& cardsRef) const {
    std::vector<Card*> cards;
    cards.reserve(cardsRef.size());
    for (const auto& ref : cardsRef) cards.push_back(GetCard(ref));
    return cards;
}

void GameBase::CheckAgreement(const PropertyTable& changed) {
    // Only writes of a state carry stacks, so merging those keeps the reference complete.
    _stacksOfRoom.Merge(changed);
    std::size_t cards = 0;
    bool agrees = true;
    for (const CardStack* stack : Stacks()) {
        cards += stack->Cards.size();
        const auto& value = _stacksOfRoom.Get(stack->Name());
        const StringArray* expected = std::get_if<StringArray>(&value);
        const std::size_t count = expected ? expected->size() : 0;
        if (count != stack->Cards.size()) {
            agrees = false;
            continue;
        }
        for (std::size_t i = 0; i < count; ++i)
            if (stack->Cards[i]->Name() != (*expected)[i]) agrees = false;
    }
    if (cards != DeckSize()) agrees = false;
    if (!agrees) {
        ++_disagreements;
        Log::Error("Stacks differ from the room at step " + std::to_string(_step));
    }
}

namespace {

std::string Joined(const std::vector<const Player*>& players) {
    std::string names;
    for (const Player* player : players) names += (names.empty() ? "" : " & ") + player->Username;
    return names;
}

}  // namespace

void GameBase::ShowResult(const std::vector<const Player*>& winners,
                          const std::vector<std::int32_t>& awardBySeat, bool partners,
                          const std::function<std::string(const Player&)>& detailOf) {
    // Sides in the order of their first seat; a seat's side is its team when partners share their points.
    std::vector<std::vector<const Player*>> sides;
    std::vector<int> sideKeys;
    for (const Player* player : Table().Players()) {
        const int key = partners ? static_cast<int>(TeamOfSeat(player->Seat)) : player->Seat;
        auto it = std::find(sideKeys.begin(), sideKeys.end(), key);
        if (it == sideKeys.end()) {
            sideKeys.push_back(key);
            sides.emplace_back();
            it = sideKeys.end() - 1;
        }
        sides[static_cast<std::size_t>(it - sideKeys.begin())].push_back(player);
    }
    std::vector<ResultPanel::Side> rows;
    for (const auto& side : sides) {
        const Player& first = *side.front();
        const auto seat = static_cast<std::size_t>(first.Seat);
        const int award = seat < awardBySeat.size() ? awardBySeat[seat] : 0;
        // The total as the next game will show it: the points as this device has them plus the award.
        rows.push_back(
            {Joined(side), award, first.Points + award, detailOf ? detailOf(first) : std::string()});
    }
    Result.Show(winners.empty() ? Translate::Get(Translation::ResultDraw)
                                : Translate::Get(Translation::ResultWins, Joined(winners)),
                rows);
}

}  // namespace cardroom
