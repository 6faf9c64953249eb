#pragma once

#include <map>
#include <string>
#include <vector>

#include "Cards/CardId.h"
#include "Games/GameName.h"
#include "Localization/Translation.h"
#include "Platform/FirstFrameObject.h"
#include "Platform/PropertyTable.h"
#include "RoomService/RoomService.h"
#include "RoomService/RoomServiceListener.h"

namespace cardroom {

class Lobby;

// The store screenshots: walks the lobby through every game's header, device size and interface language,
// then stages a typical four-seat table of Sevens, Tablanet, Mau-Mau and Crazy Eights on the room server,
// freezes it and shoots it in landscape and in portrait on every device. The shots are PNG files under the
// folder it is given, named "{game}/{language}/{device}.png", "{game}/landscape-{device}.png" and
// "{game}/portrait-{device}.png". Every wait is on the device's clock; when the last table is shot the
// application quits. Not part of a normal run: the app places it only when asked to.
class Demo final : public FirstFrameObject, public RoomServiceListener {
public:
    struct Device {
        std::string Name;
        int SmallerDimension = 0;
        int LargerDimension = 0;
        std::vector<Language> Languages;
    };

    Demo(Lobby& lobby, std::string directory);
    ~Demo() override;

    // The devices shot, in order.
    static std::vector<Device> Devices();
    // The first card of the stacks whose faces the table does not show (the Two of Spades).
    static constexpr CardId InsignificantCard{CardSuit::Spade, CardRank::Two};
    // The staged room properties of a game: the seats, their gifts and the table's stacks.
    static PropertyTable StagedProperties(GameName game);
    // The stacks of `hidden` (name and size) filled with cards that no shown stack of `props` holds.
    static void FillHidden(PropertyTable& props, GameName game,
                           const std::vector<std::pair<const char*, int>>& hidden);

    void OnConnectedToLobby() override;
    void OnLeftRoom() override;
    void OnJoinedRoom() override;

protected:
    void Start() override;

private:
    FrameTask LobbyRoutine();
    FrameTask CreateStagedRoom(PropertyTable staged);
    FrameTask GameRoutine();
    // Puts the screen in the device's landscape or portrait and shoots it after a second.
    FrameTask Shoot(const Device& device, bool landscape, std::string name);
    void LobbyJoined();
    void ShowOnlyHeader(GameName game);

    Lobby& _lobby;
    RoomService& _room;
    std::string _directory;
    std::vector<Device> _devices;
    GameName _gameName = GameName::All;
    bool _startGame = false;
    bool _creating = false;
    std::vector<std::pair<GameName, PropertyTable>> _gameProps;  // in the order they are shot
};

}  // namespace cardroom
