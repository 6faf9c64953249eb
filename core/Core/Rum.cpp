#include "Core/Rum.h"

#include <algorithm>
#include <utility>

#include "Cards/Card.h"
#include "Core/GameRoom.h"
#include "Core/Player.h"
#include "Core/RoomTiming.h"
#include "Core/Screens.h"
#include "Core/SeatLevels.h"
#include "Core/Shared.h"
#include "Localization/Translate.h"
#include "Platform/Frames.h"
#include "Platform/Input.h"
#include "Platform/Log.h"
#include "RoomService/RoomErrorCode.h"
#include "ThirdParty/Analytics.h"
#include "UI/ConfirmDialog.h"
#include "UI/Popup.h"
#include "UI/SharedDialogs.h"
#include "Utils/GRandom.h"
#include "Utils/HideObjectOnEscape.h"
#include "Utils/TextCase.h"

namespace cardroom {

namespace {

constexpr const char* PropGame = "game";
constexpr const char* MethodGiftReceived = "GiftReceived";
constexpr double GiftNoticeSeconds = 3;
constexpr double ResumeFailedNoticeSeconds = 6;
constexpr const char* PropSpeed = "speed";
// Longer private room names do not fit the table; counted in characters, as the table draws them.
constexpr std::size_t LongestShownRoomName = 19;

RoomService& Room() {
    return RoomService::Instance();
}

std::string UpperCase(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

}  // namespace

Rum::Statics& Rum::State() {
    return DeviceContext::Current().Statics<Statics>();
}

int Rum::Speed() {
    return RoomTiming::Current().Speed;
}
double Rum::CardTime() {
    return RoomTiming::Current().CardTime;
}
double Rum::BotTime() {
    return RoomTiming::Current().BotTime;
}
int Rum::MaxPlayers() {
    return Room().CurrentRoom().maxPlayers;
}

Rum::Rum() : RoomSingleton<Rum>("Rum") {
    for (auto& anchor : SeatAnchors) anchor.SetParent(this);
    AddBotButton.OnClick.Connect([this] { AddBot(); });
    ExitButton.OnClick.Connect([this] { OnExit(); });
    SoundToggle.OnValueChanged.Connect([this](bool on) { OnSoundToggleChanged(on); });
    AddBotButton.SetActive(false);
    ConnectionText.SetActive(false);
    // The room screen is shown only while the device is in a room.
    SetActive(false);
}

Rum::~Rum() {
    DestroyPlayers();
}

namespace {

// The room as this device's game controllers see it: the room screen's seats and timing, its advertisement
// between games, and the device's room service for their writes.
class RoomOfGames final : public GameRoom {
public:
    explicit RoomOfGames(DeviceContext& device) : _device(device) {}

    const std::vector<Player*>& Players() const override { return Rum::Players(); }
    Player* Me() const override { return Rum::Me(); }
    Player* Right(const Player& player) const override { return Rum::Right(player); }
    Player* Left(const Player& player) const override { return Rum::Left(player); }
    bool OthersInRoom() const override { return !RoomService::Of(_device).OtherPlayers().empty(); }
    int Speed() const override { return Rum::Speed(); }
    double BotTime() const override { return Rum::BotTime(); }
    BotLevel LevelOf(const Player& seat) const override {
        const auto& bySeat = SeatLevels::Current().BySeat;
        if (seat.Seat >= 0 && static_cast<std::size_t>(seat.Seat) < bySeat.size())
            return bySeat[static_cast<std::size_t>(seat.Seat)];
        const auto level = RoomService::Of(_device).RoomProperties().GetString(PropBotLevel);
        return BotLevelOf(level.value_or(""));
    }

    void SetRoomProperties(PropertyTable properties, PropertyTable expected) override {
        RoomService::Of(_device).SetRoomProperties(std::move(properties), std::move(expected));
    }
    void GameEnded() override { Rum::ShowAd(); }

private:
    DeviceContext& _device;
};

}  // namespace

void Rum::RegisterGame(GameName game, RoomGame* controller) {
    _games[game] = controller;
    if (controller) controller->SetTable(std::make_unique<RoomOfGames>(Device()));
}

// ---- Activation

void Rum::OnActivated() {
    // A table set up again after a reconnection is the same visit to the same room: it is neither a new
    // screen nor a new room for the analytics, and the interstitial already asked for stays.
    const bool rebuilt = std::exchange(_rebuilding, false);
    if (!rebuilt) {
        Analytics::Instance()->LogScreen("Room");
        _botNamesGiven.clear();
    }
    const bool hasSound = Shared::HasSound();
    SoundToggle.SetIsOnWithoutNotify(hasSound);
    SoundImage.SetSprite(hasSound ? VolumeUpSprite : VolumeMuteSprite);
    Room().SetRemoteMethod(MethodGiftReceived, [this](const RemoteCall& call) {
        GiftReceived(call.arguments.empty() ? call.sender.id : call.arguments.front());
    });
    const PropertyTable& room = Room().RoomProperties();
    const int seats = MaxPlayers();
    auto game = _games.find(static_cast<GameName>(room.GetInt(PropGame).value_or(-1)));
    State().Game = game == _games.end() ? nullptr : game->second;
    if (RoomGame* controller = State().Game; controller && controller->Parent())
        controller->Parent()->SetActive(true);
    _seatRequested = -1;
    auto& available = SeatsAvailable();
    available.clear();
    for (int seat = 0; seat < seats; ++seat) available.push_back(seat);
    _seating = true;
    RoomTiming::Current().Set(room.GetInt(PropSpeed).value_or(0), seats);
    Card::SetFlightTime(CardTime());
    if (Room().IsMasterClient()) {
        if (Room().OfflineMode())
            SeatBotsOffline();
        else
            ShowAddBotButton();
    }
    OnRoomPropertiesChanged(room);
    MarkAbsentSeats();
    if (!Me()) SelectSeat();
    StartTask(StartGameWhenFull(rebuilt));
    StartTask(BackKeyRoutine());
    ShowRoomName();
}

void Rum::SeatBotsOffline() {
    // The local player gets a random seat among computer players.
    const int seats = MaxPlayers();
    const int mine = GRandom::Instance().Next(seats);
    for (int seat = 0; seat < seats; ++seat)
        if (seat != mine) AddBot(seat);
}

void Rum::ShowAddBotButton() {
    if (Full()) return;
    AddBotButton.SetActive(true);
    StartTask(HideAddBotButtonRoutine());
}

void Rum::ShowRoomName() {
    const RoomSnapshot& room = Room().CurrentRoom();
    if (!room.isVisible && Utf8Length(room.name) <= LongestShownRoomName) RoomText.SetText(room.name);
}

bool Rum::Full() const {
    return static_cast<int>(Players().size()) == MaxPlayers();
}

// ---- Seating

void Rum::SelectSeat() {
    auto& available = SeatsAvailable();
    if (available.empty()) return;
    SceneObject* picker = Game() ? Game()->SeatPicker() : nullptr;
    if (!Room().IsMasterClient() && MaxPlayers() == 4 && picker) {
        picker->SetActive(true);
        return;
    }
    RequestSeat(available.front());
}

void Rum::RequestSeat(int seat) {
    _seatRequested = seat;
    PropertyTable expected;
    expected.Set(Player::PropId(seat), PropertyValue{});
    Room().SetRoomProperties(Player::GetMyProps(seat), std::move(expected));
}

void Rum::AddBot() {
    if (!SeatsAvailable().empty()) AddBot(SeatsAvailable().front());
}

void Rum::AddBot(int seat) {
    PropertyTable expected;
    expected.Set(Player::PropId(seat), PropertyValue{});
    Room().SetRoomProperties(NewBotProps(seat), std::move(expected));
}

PropertyTable Rum::NewBotProps(int seat) {
    std::vector<std::string> taken = _botNamesGiven;
    const PropertyTable& room = Room().RoomProperties();
    for (int other = 0; other < MaxPlayers(); ++other)
        if (const auto name = room.GetString(Player::PropName(other)); name && other != seat)
            taken.push_back(*name);
    PropertyTable bot = Player::GetBotProps(seat, taken);
    _botNamesGiven.push_back(bot.GetString(Player::PropName(seat)).value_or(""));
    return bot;
}

// A device that enters a room whose humans are not all there (it comes back to a running game) shows their
// seats as away, as it would have had it seen them go.
void Rum::MarkAbsentSeats() {
    const auto& members = Room().Players();
    for (Player* player : Players()) {
        if (!player->Other) continue;
        const bool present = std::any_of(members.begin(), members.end(),
                                         [player](const RoomMember& m) { return m.id == player->Id; });
        player->ShowAway(!present);
    }
}

void Rum::OnRoomPropertiesChanged(const PropertyTable& changed) {
    // What changed while the connection was lost is taken in by setting the table up again (OnReconnected).
    if (!_seating || Room().CatchingUp()) return;
    const int seats = MaxPlayers();
    for (int seat = 0; seat < seats; ++seat) {
        const std::string key = Player::PropId(seat);
        if (changed.Contains(key) && !IsNull(changed.Get(key))) ClaimedSeat(seat);
    }
}

void Rum::ClaimedSeat(int seat) {
    auto& available = SeatsAvailable();
    auto free = std::find(available.begin(), available.end(), seat);
    if (free == available.end()) return;  // a seat object exists already; it follows its own keys
    available.erase(free);
    auto player = std::make_unique<Player>();
    Player* created = player.get();
    _playerObjects.push_back(std::move(player));
    Players().push_back(created);
    created->Init(seat);
    if (created->Me)
        State().Me = created;
    else if (seat == _seatRequested)
        SelectSeat();  // someone else got the seat this device asked for
}

void Rum::DestroyPlayer(Player* player) {
    std::erase(Players(), player);
    if (State().Me == player) State().Me = nullptr;
    std::erase_if(_playerObjects, [player](const auto& p) { return p.get() == player; });
}

void Rum::DestroyPlayers() {
    Players().clear();
    State().Me = nullptr;
    _playerObjects.clear();
}

Player* Rum::Right(const Player& player) {
    const auto& players = Players();
    const auto n = players.size();
    return players[(static_cast<std::size_t>(player.Seat) + 1) % n];
}

Player* Rum::Left(const Player& player) {
    const auto& players = Players();
    const auto n = players.size();
    return players[(static_cast<std::size_t>(player.Seat) + n - 1) % n];
}

// ---- The full room

FrameTask Rum::HideAddBotButtonRoutine() {
    co_await WaitUntil([this] { return Full(); });
    AddBotButton.SetActive(false);
}

FrameTask Rum::StartGameWhenFull(bool rebuilt) {
    co_await WaitUntil([this] { return Full(); });
    if (Room().IsMasterClient() && !rebuilt) LogRoomProps();
    if (!Room().OfflineMode()) Room().SetRoomVisible(false);
    std::sort(Players().begin(), Players().end(),
              [](const Player* a, const Player* b) { return a->Seat < b->Seat; });
    // The master client of a room with other humans never shows an advertisement: it plays the bots and
    // makes the automatic writes, and an advertisement would stop it.
    if ((Room().OtherPlayers().empty() || !Room().IsMasterClient()) && !(rebuilt && State().Ad))
        State().Ad = AdMob::RequestInterstitial();
    if (RoomGame* game = Game()) game->SetActive(true);
}

void Rum::ShowAd() {
    auto& ad = State().Ad;
    if (!ad || !ad->IsLoaded()) return;
    if (Room().Players().size() > 1 && Room().IsMasterClient()) return;
    ad->Show();
    ad->Destroy();
    ad = AdMob::RequestInterstitial();
}

void Rum::LogRoomProps() {
    const RoomSnapshot& room = Room().CurrentRoom();
    const std::string action = Game() ? Game()->Name() : std::string();
    const std::string seats = std::to_string(room.maxPlayers);
    const auto bots =
        std::count_if(Players().begin(), Players().end(), [](const Player* p) { return p->Bot; });
    Analytics& analytics = *Analytics::Instance();
    analytics.LogEvent("Room", action, "Public", room.isVisible ? 1 : 0);
    analytics.LogEvent("Room", action, "Fast", room.properties.GetInt(PropSpeed).value_or(0));
    analytics.LogEvent("Room", action, "Bots" + seats, bots);
    analytics.LogEvent("Room", action, "Players" + seats, 1);
}

// ---- Leaving, pausing and the master client

void Rum::OnExit() {
    if (!Shared::HasConfirmation()) return LeaveRoom();
    ConfirmDialog* confirm = SharedDialogs::ConfirmDialog();
    if (!confirm) return LeaveRoom();
    confirm->SetContent(Translate::Get(Translation::LeaveExplanation))
        .SetConfirmText(UpperCase(Translate::Get(Translation::Leave)))
        .SetConfirmCb([this] { LeaveRoom(); })
        .Show();
}

void Rum::LeaveRoom() {
    if (!Room().LeaveRoom()) ToLobby();
}

void Rum::ToLobby() {
    Screens::Instance()->SwitchToLobby();
    // Without a lobby screen (the simulator, tests) the room screen closes by itself.
    if (ActiveSelf()) SetActive(false);
}

void Rum::OnLeftRoom() {
    ToLobby();
}

void Rum::OnDisconnected(std::int32_t code) {
    const bool atTable = ActiveSelf();
    ToLobby();
    if (atTable && code == RoomErrorCode::ResumeFailed)
        Popup::ShowNew(Translate::Get(Translation::ResumeFailed), ResumeFailedNoticeSeconds);
}

void Rum::OnConnectionLost(std::int32_t) {
    if (!ActiveSelf()) return;
    ConnectionText.SetText(Translate::Get(Translation::ConnectionLost));
    ConnectionText.SetActive(true);
}

void Rum::OnReconnected() {
    if (!ActiveSelf()) return;
    ConnectionText.SetActive(false);
    // The seats, the game and its state are made again from the room, as for a device that enters it.
    _rebuilding = true;
    SetActive(false);
    SetActive(true);
}

void Rum::OnRequestFailed(const RequestFailed& failure) {
    if (!ActiveSelf() || failure.request != SetRoomPropertiesRequest::Type ||
        failure.code == RoomErrorCode::ExpectedMismatch)
        return;
    Log::Error("The room refused a write: " + std::to_string(failure.code) + " " + failure.message);
    // The service words its refusals for people.
    Popup::ShowNew(failure.message);
}

FrameTask Rum::BackKeyRoutine() {
    for (;;) {
        co_await NextFrame();
        if (Input::GetKeyDown(Key::Escape) && HideObjectOnEscape::Stack().empty()) OnExit();
    }
}

void Rum::OnApplicationPause(bool paused) {
    if (!paused || !Room().IsMasterClient()) return;
    const auto others = Room().OtherPlayers();
    if (others.empty()) return;
    // The game goes on under the new master (its bots and automatic writes); the request must leave before
    // the app stops.
    Room().SetMasterClient(others.front());
    Room().SendPendingMessages();
}

void Rum::OnMasterClientSwitched(const RoomMember& newMaster) {
    if (!ActiveSelf() || newMaster.id != Room().LocalPlayerName()) return;
    ShowAddBotButton();
}

void Rum::OnSoundToggleChanged(bool hasSound) {
    SoundImage.SetSprite(hasSound ? VolumeUpSprite : VolumeMuteSprite);
    Shared::SetHasSound(hasSound);
}

void Rum::GiftReceived(const std::string& username) {
    Popup::ShowNew(Translate::Get(Translation::ReceivedGift, username), GiftNoticeSeconds);
}

// ---- Deactivation

void Rum::OnDeactivated() {
    _seating = false;
    ConnectionText.SetActive(false);
    Room().RemoveRemoteMethod(MethodGiftReceived);
    RoomText.SetText("");
    AddBotButton.SetActive(false);
    if (auto& ad = State().Ad; ad && !_rebuilding) {
        ad->Destroy();
        ad.reset();
    }
    DestroyPlayers();
    if (RoomGame* game = Game()) {
        if (SceneObject* picker = game->SeatPicker()) picker->SetActive(false);
        if (game->Parent()) game->Parent()->SetActive(false);
        game->SetActive(false);
        State().Game = nullptr;
    }
}

}  // namespace cardroom
