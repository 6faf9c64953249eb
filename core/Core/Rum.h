#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Core/RoomGame.h"
#include "Games/GameName.h"
#include "Platform/Elements.h"
#include "ThirdParty/AdMob.h"
#include "Utils/RoomSingleton.h"

namespace cardroom {

class Player;

// The room screen's controller: seats this device's player, lets the master client add computer players,
// makes a seat object for every claimed seat, starts the room's game when every seat is taken, and leaves.
// It is active while the device is in a room.
class Rum : public RoomSingleton<Rum> {
public:
    // The room's state that every part of the table reads (one per device).
    struct Statics {
        std::vector<Player*> Players;  // claim order while filling, by seat once the game runs
        Player* Me = nullptr;
        std::vector<int> SeatsAvailable;
        RoomGame* Game = nullptr;
        std::unique_ptr<AdMob::Ad> Ad;
    };
    static Statics& State();
    static std::vector<Player*>& Players() { return State().Players; }
    static Player* Me() { return State().Me; }
    static std::vector<int>& SeatsAvailable() { return State().SeatsAvailable; }
    static RoomGame* Game() { return State().Game; }
    static int Speed();
    static double CardTime();
    static double BotTime();
    // The room's maximum players (2 or 4).
    static int MaxPlayers();

    Rum();
    ~Rum() override;

    // The game controllers of the scene, by game (the scene's setup registers them). Each sits inside its own
    // table area, its parent.
    void RegisterGame(GameName game, RoomGame* controller);

    void SelectSeat();
    void RequestSeat(int seat);
    void AddBot();
    void AddBot(int seat);
    // The keys of a new computer player for `seat`. Its name is none of the other seats' names, nor any this
    // device gave a bot since it came into the room: a write that has not come back yet is not in the room's
    // properties.
    PropertyTable NewBotProps(int seat);
    static Player* Right(const Player& player);
    static Player* Left(const Player& player);
    void OnExit();
    void LeaveRoom();
    void OnSoundToggleChanged(bool hasSound);
    void GiftReceived(const std::string& username);
    static void ShowAd();
    void LogRoomProps();
    // The app is about to pause: the master client of a room with other members hands its role over first.
    void OnApplicationPause(bool paused);

    void OnRoomPropertiesChanged(const PropertyTable& changed) override;
    void OnMasterClientSwitched(const RoomMember& newMaster) override;
    void OnLeftRoom() override;
    void OnDisconnected(std::int32_t code) override;
    // The table stays while the device gets back into the room, and says so; back in the room, the table is
    // set up again from the room as it is now, so the game goes on from where the room is.
    void OnConnectionLost(std::int32_t code) override;
    void OnReconnected() override;
    // A write the room refused for good (not a lost compare-and-set, which is the normal race): the game
    // cannot go on from it, so the player is told and the error is logged.
    void OnRequestFailed(const RequestFailed& failure) override;
    // Destroys a seat object that was freed while the room was filling.
    void DestroyPlayer(Player* player);

    Button ExitButton{"ExitButton"};
    Button AddBotButton{"AddBotButton"};
    Toggle SoundToggle{"SoundToggle"};
    Image SoundImage{"SoundImage"};
    Text RoomText{"RoomText"};
    // Shown while the connection is lost and the device is getting back into the room.
    Text ConnectionText{"ConnectionText"};
    std::string VolumeUpSprite = "volume-up";
    std::string VolumeMuteSprite = "volume-mute";
    // The seat anchors: "Seat0" is this device's own seat at the bottom.
    std::array<SceneObject, 4> SeatAnchors{SceneObject("Seat0"), SceneObject("Seat1"), SceneObject("Seat2"),
                                           SceneObject("Seat3")};

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    FrameTask StartGameWhenFull(bool rebuilt);
    FrameTask HideAddBotButtonRoutine();
    FrameTask BackKeyRoutine();
    bool Full() const;
    void SeatBotsOffline();
    void ShowAddBotButton();
    void ShowRoomName();
    void ClaimedSeat(int seat);
    void MarkAbsentSeats();
    void DestroyPlayers();
    void ToLobby();

    std::map<GameName, RoomGame*> _games;
    std::vector<std::string> _botNamesGiven;
    std::vector<std::unique_ptr<Player>> _playerObjects;
    int _seatRequested = -1;
    bool _seating = false;
    bool _rebuilding = false;  // set while OnReconnected sets the table up again
};

}  // namespace cardroom
