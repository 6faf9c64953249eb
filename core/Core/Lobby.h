#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Core/Sprites.h"
#include "Games/BotLevel.h"
#include "Games/GameName.h"
#include "Platform/Elements.h"
#include "Platform/PropertyTable.h"
#include "RoomService/RoomMessages.h"
#include "Utils/ClickOnEscape.h"
#include "Utils/HideObjectOnEscape.h"
#include "Utils/RoomSingleton.h"

namespace cardroom {

// One game the lobby offers: its toggle in the group of game toggles, the header shown while it is chosen
// and its rules in the help panel. The objects are named by the game's key ("SdmToggle", "SdmHeader",
// "SdmHelp").
struct GameChoice {
    GameChoice(GameName game, const std::string& key, PropertyTable (*initialProperties)());

    GameName Game;
    // The game's own keys of a new room.
    PropertyTable (*InitialProperties)();
    cardroom::Toggle Toggle;
    SceneObject Header;
    SceneObject Help;
};

// The first screen: connects to the room service, keeps the player's profile and last choices, lets the
// player choose a game, the room size and the speed, and gets the player into a room (create, join by
// name, join any fitting room, or offline against computer players). Its choices are read by the room
// screen through Game(), Players() and Speed(). The games it offers are added by whoever builds the scene.
class Lobby : public RoomSingleton<Lobby> {
public:
    static constexpr std::string_view AppVersion = "2";
    static constexpr std::string_view PrefsPlayerName = "playerName";
    static constexpr std::string_view PrefsRoomName = "roomName";
    static constexpr std::string_view PrefsRoomPublic = "roomPublic";
    static constexpr std::string_view PrefsPlayers = "roomPlayers";
    static constexpr std::string_view PrefsAvatar = "avatar";
    static constexpr std::string_view PrefsCountry = "country";
    static constexpr std::string_view PrefsGame = "game";
    static constexpr std::string_view PrefsSpeed = "speed";
    static constexpr std::string_view PrefsLevel = "botLevel";
    // The room keys of the game and the speed, written when a room is created.
    static constexpr const char* PropGame = "game";
    static constexpr const char* PropSpeed = "speed";
    // The level of the room's computer players, written when a room is created and shown in the room list;
    // join-random matching leaves it out, so that older devices, which know no level, still find rooms.
    static constexpr const char* PropLevel = PropBotLevel;
    static constexpr std::string_view DefaultCountry = "Iceland";
    // The stored player name holds at most this many characters; the field keeps what was typed.
    static constexpr std::size_t PlayerNameLength = 20;
    static constexpr double ReconnectDelay = 2;
    // The game chosen until the player picks another.
    static constexpr GameName DefaultGame = GameName::Cre;

    // The current choices of this device.
    static GameName Game();
    static int Players();
    static int Speed();
    static BotLevel Level();

    Lobby();
    ~Lobby() override;

    // Offers a game: its toggle joins the game toggles, its header and rules wait for it to be chosen. The
    // default game starts chosen.
    GameChoice& AddGame(GameName game, const std::string& key, PropertyTable (*initialProperties)());
    // The lobby's objects of an offered game; std::out_of_range for one it does not offer.
    GameChoice& Choice(GameName game);

    // Chooses an offered game, or All; std::out_of_range for any other, leaving the choice as it was.
    void SetGame(GameName game);
    // "game" and "speed" of the current choices.
    PropertyTable GetRoomProps() const;
    // The options of every room the lobby creates, with the room creation properties of the chosen game.
    RoomOptions GetRoomOptions() const;

    void CreateRoom();
    // A null name lets the service pick a unique one.
    void CreateRoom(bool isPublic, std::optional<std::string> roomName);
    void JoinRoom();
    void JoinRoom(const std::string& roomName);
    void JoinRandomRoom();
    void CreateOfflineRoom();
    void SetAvatar(const Picture& sprite);
    void SetCountry(const Picture& sprite);
    void SetOnlineComponentsVisibility(bool isOnline);
    void OnExit();

    void FastSpeedToggleChanged(bool fast);
    void StrongLevelToggleChanged(bool strong);
    void OnFourPlayersToggleChanged(bool four);
    void OnSoundToggleChanged(bool on);
    void OnUsernameChanged(const std::string& name);
    void OnUsernameEndEdit(const std::string& name);
    void OnCreateRoomClicked();
    void OnCreateRoomPublicToggleChanged(bool isPublic);
    void OnCreatePrivateRoomInputFieldChanged(const std::string& name);
    void OnCreatePrivateRoomInputFieldEndEdit(const std::string& name);
    void OnJoinRoomClicked();
    void OnJoinRoomInputFieldChanged(const std::string& name);
    void OnJoinRoomInputFieldEndEdit(const std::string& name);

    void OnConnectedToLobby() override;
    void OnDisconnected(std::int32_t code) override;
    void OnCreatedRoom() override;
    void OnCreateRoomFailed(std::int32_t code, const std::string& message) override;
    void OnJoinRoomFailed(std::int32_t code, const std::string& message) override;
    void OnJoinRandomFailed(std::int32_t code, const std::string& message) override;
    void OnJoinedRoom() override;

    Text VersionText{"VersionText"};
    Button ExitButton{"ExitButton"};
    Toggle SoundToggle{"SoundToggle"};
    Image SoundImage{"SoundImage"};
    std::string VolumeUpSprite = "volume-up";
    std::string VolumeMuteSprite = "volume-mute";
    Button HelpButton{"HelpButton"};
    SceneObject HelpDialog{"HelpDialog"};
    Toggle FourPlayersToggle{"FourPlayersToggle"};
    SceneObject TwoPlayersGo{"TwoPlayersGo"};
    SceneObject FourPlayersGo{"FourPlayersGo"};
    Toggle FastSpeedToggle{"FastSpeedToggle"};
    SceneObject SpeedNormalGo{"SpeedNormalGo"};
    SceneObject SpeedFastGo{"SpeedFastGo"};
    Toggle StrongLevelToggle{"StrongLevelToggle"};
    SceneObject LevelClassicGo{"LevelClassicGo"};
    SceneObject LevelStrongGo{"LevelStrongGo"};
    InputField UsernameInputField{"UsernameInputField"};
    Image AvatarImage{"AvatarImage"};
    Image CountryImage{"CountryImage"};
    Button CreateOfflineRoomButton{"CreateOfflineRoomButton"};
    SceneObject DisconnectedNotification{"DisconnectedNotification"};
    Button JoinRandomRoomButton{"JoinRandomRoomButton"};
    Button JoinRoomButton{"JoinRoomButton"};
    SceneObject JoinRoomDialog{"JoinRoomDialog"};
    InputField JoinRoomNameInputField{"JoinRoomNameInputField"};
    Text JoinRoomErrText{"JoinRoomErrText"};
    Button JoinRoomButton2{"JoinRoomButton2"};
    Button CreateRoomButton{"CreateRoomButton"};
    SceneObject CreateRoomDialog{"CreateRoomDialog"};
    Toggle CreatePublicRoomToggle{"CreatePublicRoomToggle"};
    InputField CreatePrivateRoomInputField{"CreatePrivateRoomInputField"};
    Text CreateRoomErrText{"CreateRoomErrText"};
    Button CreateRoomButton2{"CreateRoomButton2"};
    SceneObject AllHeader{"AllHeader"};
    cardroom::ToggleGroup GameToggles{"GameToggles"};

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    void BuildScene();
    void ListenToElements();
    void RestoreChoices();
    FrameTask AwaitFirstFrame();
    void Start();
    void Activated();
    void ShowPlayers(bool four);
    void ShowSpeed(bool fast);
    void ShowLevel(bool strong);
    void ShowSound(bool on);
    void UpdateCreateButton();
    void StartReconnect();
    FrameTask Reconnect();
    void ShowLoading();
    void HideLoading();
    GameChoice* Find(GameName game);
    void ShowRulesOf(GameChoice& chosen);

    std::vector<std::unique_ptr<GameChoice>> _choices;
    PropertyTable (*_getGameProps)() = nullptr;
    bool _started = false;
    bool _reconnecting = false;
    Signal<const Picture&>::Connection _avatarChosen = 0;
    Signal<const Picture&>::Connection _countryChosen = 0;
    HideObjectOnEscape _helpBackKey{HelpDialog};
    HideObjectOnEscape _createBackKey{CreateRoomDialog};
    HideObjectOnEscape _joinBackKey{JoinRoomDialog};
    ClickOnEscape _backKey{*this, ExitButton};
};

}  // namespace cardroom
