#include "UI/RoomsDialog.h"

#include "Core/Lobby.h"
#include "Core/Player.h"
#include "Core/Sprites.h"
#include "Localization/Translate.h"
#include "Utils/PrefsUtil.h"

namespace cardroom {

RoomsDialog::RoomsDialog() : RoomSingleton<RoomsDialog>("RoomsDialog") {
    EntryTemplate.SetParent(this);
    EntryTemplate.SetActive(false);
    EntriesParent.SetParent(this);
    NoRoomsText.SetParent(this);
    FilterToggle.SetParent(this);
    FilterCaption.SetParent(this);
    FilterToggle.OnValueChanged.Connect([this](bool on) { OnFilterToggleChanged(on); });
    _filterRooms = PrefsUtil::GetBoolean(PrefsFilterRooms, false);
    FilterToggle.SetIsOnWithoutNotify(_filterRooms);
    // Every showing, also the return of the lobby screen with the list open, shows the list as it is now.
    ActiveInHierarchyChanged.Connect([this](bool shown) {
        if (shown) OnReceivedRoomListUpdate();
    });
    SetActive(false);
}

RoomsDialog::~RoomsDialog() {
    Reset();
}

void RoomsDialog::OnRoomListUpdate(const std::vector<RoomInfo>&) {
    if (ActiveInHierarchy()) OnReceivedRoomListUpdate();
}

// The list was the way into the room: the table comes up without it.
void RoomsDialog::OnJoinedRoom() {
    Close();
}

void RoomsDialog::OnFilterToggleChanged(bool filterRooms) {
    _filterRooms = filterRooms;
    PrefsUtil::SetBoolean(PrefsFilterRooms, filterRooms);
    OnReceivedRoomListUpdate();
}

// The service lists a bounded number of rooms; told what this list keeps, it picks them among those. The
// game, size and speed may have changed since the last rebuild; naming the same filter again costs nothing.
void RoomsDialog::NameFilterToService() {
    PropertyTable expected{{Lobby::PropGame, static_cast<int>(Lobby::Game())}};
    if (_filterRooms) expected.Set(Lobby::PropSpeed, Lobby::Speed());
    RoomService::Of(Device()).SetRoomListFilter(std::move(expected), _filterRooms ? Lobby::Players() : 0);
}

void RoomsDialog::Reset() {
    _entries.clear();
}

std::vector<const RoomInfo*> RoomsDialog::ListedRooms(const std::vector<RoomInfo>& rooms) const {
    std::vector<const RoomInfo*> listed;
    for (const RoomInfo& room : rooms) {
        if (room.properties.GetInt(Lobby::PropGame) != static_cast<int>(Lobby::Game())) continue;
        if (_filterRooms && (room.maxPlayers != Lobby::Players() ||
                             room.properties.GetInt(Lobby::PropSpeed) != Lobby::Speed()))
            continue;
        listed.push_back(&room);
    }
    return listed;
}

void RoomsDialog::OnReceivedRoomListUpdate() {
    NameFilterToService();
    Reset();
    const std::vector<const RoomInfo*> rooms = ListedRooms(RoomService::Of(Device()).GetRoomList());
    NoRoomsText.SetActive(rooms.empty());
    for (const RoomInfo* room : rooms) AddEntry(*room);
}

void RoomsDialog::AddEntry(const RoomInfo& room) {
    auto entry = EntryTemplate.Copy(room.name);
    entry->SetParent(&EntriesParent);
    entry->Status.SetText("(" + std::to_string(room.playerCount) + "/" + std::to_string(room.maxPlayers) +
                          ")");
    // An entry lives until the next rebuild, which comes with every change: its words are those of now.
    const bool fast = room.properties.GetInt(Lobby::PropSpeed).value_or(0) != 0;
    entry->Speed.SetText(Translate::Get(fast ? Translation::SpeedFast : Translation::SpeedNormal));
    entry->JoinText.SetText(Translate::Get(Translation::Join));
    // A room created by a device that knows no level plays classic.
    const BotLevel level = BotLevelOf(room.properties.GetString(Lobby::PropLevel).value_or(""));
    entry->Level.SetText(
        Translate::Get(level == BotLevel::Strong ? Translation::LevelStrong : Translation::LevelClassic));
    entry->SetActive(true);
    // Seats without a country value (computer players, free seats) take no flag place.
    std::size_t shown = 0;
    for (int seat = 0; seat < room.maxPlayers && shown < entry->Countries.size(); ++seat) {
        const std::string key = Player::PropCountry(seat);
        if (!room.properties.Contains(key)) continue;
        if (const auto flag = Sprites::GetCountry(room.properties.GetString(key).value_or(""))) {
            entry->Countries[shown].SetSprite(flag->Name);
            entry->Countries[shown].SetActive(true);
        }
        ++shown;
    }
    entry->Join.OnClick.Connect([name = room.name] {
        if (Lobby* lobby = Lobby::Instance()) lobby->JoinRoom(name);
    });
    _entries.push_back(std::move(entry));
}

}  // namespace cardroom
