/*
 * Runs the lobby screen: it restores the player's stored choices, connects to the room service,
 * and creates or joins rooms that follow those choices. Construction parents the elements,
 * connects their handlers and then restores the choices; avatar and country wait for the first
 * frame on screen. Handlers write changes to Choices, Preferences or LocalProfile, and
 * GetRoomOptions reads the result when a room is requested. A request puts up the loading panel,
 * and the service's answer arrives in a handler that reports an error, tries another room or
 * switches to the room screen.
 */
#include "Core/Lobby.h"

#include <initializer_list>
#include <limits>
#include <stdexcept>

#include "Core/LocalProfile.h"
#include "Core/Player.h"
#include "Core/Screens.h"
#include "Core/Shared.h"
#include "Extensions/ListExtensions.h"
#include "Localization/Translate.h"
#include "Platform/Application.h"
#include "Platform/Frames.h"
#include "Platform/Preferences.h"
#include "RoomService/RoomErrorCode.h"
#include "ThirdParty/Analytics.h"
#include "UI/AvatarDialog.h"
#include "UI/ConfirmDialog.h"
#include "UI/CountryDialog.h"
#include "UI/LoadingPanel.h"
#include "UI/SharedDialogs.h"
#include "Utils/Guid.h"
#include "Utils/PrefsUtil.h"
#include "Utils/TextCase.h"

namespace cardroom {

namespace {

// The choices a new room is made from. The values here hold until RestoreChoices and AddGame
// replace them.
struct Choices {
    GameName Game = Lobby::DefaultGame;
    int Players = 4;
    int Speed = 0;
    BotLevel Level = BotLevel::Classic;
};

// The choices live in the current device's context and not in a plain global, so the device that
// is current at the time of the call decides whose choices are read or written.
Choices& Current() {
    return DeviceContext::Current().Statics<Choices>();
}

RoomService& Room() {
    return RoomService::Instance();
}

std::string Version() {
    return std::string(Lobby::AppVersion);
}

// Asks for the largest possible index, which spares counting the siblings, whose number grows as
// games are added.
void PlaceLast(SceneObject& object) {
    object.SetSiblingIndex(std::numeric_limits<int>::max());
}

}  // namespace

GameName Lobby::Game() {
    return Current().Game;
}
int Lobby::Players() {
    return Current().Players;
}
int Lobby::Speed() {
    return Current().Speed;
}
BotLevel Lobby::Level() {
    return Current().Level;
}

// ---- Creation

Lobby::Lobby() : RoomSingleton<Lobby>("Lobby") {
    BuildScene();
    Room().SetLogLevel(LogLevel::Error);
    // A platform that keeps the identity of an earlier run has set it already (the app takes up its own
    // again, so that a place a room holds for it is its own).
    if (Room().LocalPlayerName().empty()) Room().SetLocalPlayerName(NewGuid());
    Room().Connect(Version());
    VersionText.SetText("Version " + Version());
    // The handlers are connected before the choices are restored, because RestoreChoices relies on
    // them: the name it puts into the field reaches Preferences and LocalProfile through
    // OnUsernameChanged.
    ListenToElements();
    RestoreChoices();
    StartTask(AwaitFirstFrame());
    // Does the work of an activation for a lobby that is already on screen when it is built; later
    // activations come through OnActivated.
    if (ActiveInHierarchy()) Activated();
}

// The dialogs' selection signals are reached through static functions and do not belong to this
// lobby, while the handlers capture it, so they must be disconnected here. The connections are
// unset if the lobby goes before Start has run.
Lobby::~Lobby() {
    if (_avatarChosen) AvatarDialog::OnSelected().Disconnect(_avatarChosen);
    if (_countryChosen) CountryDialog::OnSelected().Disconnect(_countryChosen);
}

void Lobby::BuildScene() {
    for (SceneObject* element : std::initializer_list<SceneObject*>{&VersionText,
                                                                    &ExitButton,
                                                                    &SoundToggle,
                                                                    &HelpButton,
                                                                    &HelpDialog,
                                                                    &FourPlayersToggle,
                                                                    &FastSpeedToggle,
                                                                    &StrongLevelToggle,
                                                                    &UsernameInputField,
                                                                    &AvatarImage,
                                                                    &CountryImage,
                                                                    &CreateOfflineRoomButton,
                                                                    &DisconnectedNotification,
                                                                    &JoinRandomRoomButton,
                                                                    &JoinRoomButton,
                                                                    &JoinRoomDialog,
                                                                    &CreateRoomButton,
                                                                    &CreateRoomDialog,
                                                                    &AllHeader,
                                                                    &GameToggles})
        element->SetParent(this);
    // Pictures that show a toggle's state are children of that toggle, and the fields, error texts
    // and buttons of a dialog are children of the dialog, so hiding the parent takes them off the
    // screen too.
    SoundImage.SetParent(&SoundToggle);
    TwoPlayersGo.SetParent(&FourPlayersToggle);
    FourPlayersGo.SetParent(&FourPlayersToggle);
    SpeedNormalGo.SetParent(&FastSpeedToggle);
    SpeedFastGo.SetParent(&FastSpeedToggle);
    LevelClassicGo.SetParent(&StrongLevelToggle);
    LevelStrongGo.SetParent(&StrongLevelToggle);
    for (SceneObject* element :
         std::initializer_list<SceneObject*>{&JoinRoomNameInputField, &JoinRoomErrText, &JoinRoomButton2})
        element->SetParent(&JoinRoomDialog);
    for (SceneObject* element : std::initializer_list<SceneObject*>{
             &CreatePublicRoomToggle, &CreatePrivateRoomInputField, &CreateRoomErrText, &CreateRoomButton2})
        element->SetParent(&CreateRoomDialog);
    // The error texts are hidden separately from their dialogs, so that a dialog opens without an
    // error until a request has failed.
    for (SceneObject* hidden :
         std::initializer_list<SceneObject*>{&HelpDialog, &JoinRoomDialog, &CreateRoomDialog,
                                             &JoinRoomErrText, &CreateRoomErrText, &AllHeader})
        hidden->SetActive(false);
}

void Lobby::ListenToElements() {
    UsernameInputField.OnValueChanged.Connect([this](const std::string& name) { OnUsernameChanged(name); });
    UsernameInputField.OnEndEdit.Connect([this](const std::string& name) { OnUsernameEndEdit(name); });
    CreatePublicRoomToggle.OnValueChanged.Connect([this](bool on) { OnCreateRoomPublicToggleChanged(on); });
    CreateRoomButton.OnClick.Connect([this] { OnCreateRoomClicked(); });
    CreatePrivateRoomInputField.OnValueChanged.Connect(
        [this](const std::string& name) { OnCreatePrivateRoomInputFieldChanged(name); });
    CreatePrivateRoomInputField.OnEndEdit.Connect(
        [this](const std::string& name) { OnCreatePrivateRoomInputFieldEndEdit(name); });
    JoinRoomNameInputField.OnValueChanged.Connect(
        [this](const std::string& name) { OnJoinRoomInputFieldChanged(name); });
    JoinRoomNameInputField.OnEndEdit.Connect(
        [this](const std::string& name) { OnJoinRoomInputFieldEndEdit(name); });
    JoinRoomButton.OnClick.Connect([this] { OnJoinRoomClicked(); });
    FourPlayersToggle.OnValueChanged.Connect([this](bool four) { OnFourPlayersToggleChanged(four); });
    FastSpeedToggle.OnValueChanged.Connect([this](bool fast) { FastSpeedToggleChanged(fast); });
    StrongLevelToggle.OnValueChanged.Connect([this](bool strong) { StrongLevelToggleChanged(strong); });
    SoundToggle.OnValueChanged.Connect([this](bool on) { OnSoundToggleChanged(on); });
    HelpButton.OnClick.Connect([this] { HelpDialog.SetActive(true); });
    ExitButton.OnClick.Connect([this] { OnExit(); });
    JoinRandomRoomButton.OnClick.Connect([this] { JoinRandomRoom(); });
    CreateRoomButton2.OnClick.Connect([this] { CreateRoom(); });
    JoinRoomButton2.OnClick.Connect([this] { JoinRoom(); });
    CreateOfflineRoomButton.OnClick.Connect([this] { CreateOfflineRoom(); });
}

// Filling a field raises its change handler, as typing does: the name and the create button follow.
void Lobby::RestoreChoices() {
    std::string name = Preferences::GetString(PrefsPlayerName);
    // A first run has no stored name and gets a random guest name, which the change handler then
    // stores like a typed one.
    UsernameInputField.SetText(name.empty() ? Player::GetRandomName() : std::move(name));
    CreatePublicRoomToggle.SetIsOn(PrefsUtil::GetBoolean(PrefsRoomPublic, false));
    CreatePrivateRoomInputField.SetText(Preferences::GetString(PrefsRoomName));
    // Both dialogs share one stored room name, so the join field starts with the same text as the
    // create field.
    JoinRoomNameInputField.SetText(CreatePrivateRoomInputField.Value());
    // Computes the button from the toggle and the name together, so its state does not depend on
    // which handlers ran above, or in what order.
    UpdateCreateButton();
    JoinRoomButton2.SetInteractable(!JoinRoomNameInputField.Value().empty());
    // Rooms have two or four seats and one of two speeds, whatever the store holds.
    Current().Players = Preferences::GetInt(PrefsPlayers, 4) == 2 ? 2 : 4;
    // Set without notifying, so that restoring a choice does not write it back to the store. The
    // handler therefore does not run, and the matching picture is switched by hand on the next
    // line; speed, level and sound follow the same pattern.
    FourPlayersToggle.SetIsOnWithoutNotify(Players() == 4);
    ShowPlayers(Players() == 4);
    Current().Speed = Preferences::GetInt(PrefsSpeed, 0) != 0 ? 1 : 0;
    FastSpeedToggle.SetIsOnWithoutNotify(Speed() != 0);
    ShowSpeed(Speed() != 0);
    // The level is stored by name, in the form StrongLevelToggleChanged writes, while players and
    // speed are stored as numbers.
    Current().Level = BotLevelOf(Preferences::GetString(PrefsLevel));
    StrongLevelToggle.SetIsOnWithoutNotify(Level() == BotLevel::Strong);
    ShowLevel(Level() == BotLevel::Strong);
    SoundToggle.SetIsOnWithoutNotify(Shared::HasSound());
    ShowSound(Shared::HasSound());
}

// ---- First frame and activation

FrameTask Lobby::AwaitFirstFrame() {
    // The wait has two parts: one frame lets the code that builds the lobby finish its own setup,
    // and the second wait holds Start back until the lobby is on screen.
    co_await NextFrame();
    co_await WaitUntil([this] { return ActiveInHierarchy(); });
    // Set before Start, so that a later activation does not begin the first-frame work again.
    _started = true;
    Start();
}

// A stored picture that the catalogue no longer has counts as none, so the seat never shows a missing one.
void Lobby::Start() {
    std::optional<Picture> avatar = Sprites::GetAvatar(Preferences::GetString(PrefsAvatar));
    // A random avatar is drawn when none is stored or the stored one is unknown. SetAvatar stores
    // its name, so the next run finds the same one.
    if (!avatar) avatar = ListExtensions::RandomOne(Sprites::Avatars());
    SetAvatar(*avatar);
    AvatarDialog::Selected() = *avatar;
    // Connected after the first picture is in place, so from here on the handler deals with
    // choices made in the dialog.
    _avatarChosen = AvatarDialog::OnSelected().Connect([this](const Picture& p) { SetAvatar(p); });

    std::optional<Picture> country = Sprites::GetCountry(Preferences::GetString(PrefsCountry));
    // DefaultCountry has to be a name the country pictures contain, since the result is
    // dereferenced below without another check.
    if (!country) country = Sprites::GetCountry(DefaultCountry);
    SetCountry(*country);
    CountryDialog::Selected() = *country;
    _countryChosen = CountryDialog::OnSelected().Connect([this](const Picture& p) { SetCountry(p); });
}

void Lobby::OnActivated() {
    // Deactivation stops running tasks, so an activation that comes before Start has run begins
    // the wait anew.
    if (!_started) StartTask(AwaitFirstFrame());
    Activated();
}

void Lobby::OnDeactivated() {
    // Entering a room with the name field still empty and in use: the room sees a guest name.
    OnUsernameEndEdit(UsernameInputField.Value());
    // Deactivation stopped the reconnect task; the next activation starts another one if still needed.
    _reconnecting = false;
}

// Coming back from an offline room puts the device online again. A connection that was lost while the
// device was in a room is taken up again here, as a drop seen in the lobby would be.
void Lobby::Activated() {
    // The sound setting is shared and may have changed while the lobby was off screen, so picture
    // and toggle are read afresh. The toggle is set silently, as nothing new has to be stored.
    ShowSound(Shared::HasSound());
    SoundToggle.SetIsOnWithoutNotify(Shared::HasSound());
    if (Room().OfflineMode()) {
        // The offline session is ended before the mode is switched off, and connecting comes last,
        // so that Connect is called in online mode.
        Room().Disconnect();
        Room().SetOfflineMode(false);
        Room().Connect(Version());
    } else if (Room().CurrentState() == RoomService::State::Disconnected) {
        DisconnectedNotification.SetActive(true);
        StartReconnect();
    }
    if (Analytics* analytics = Analytics::Instance()) analytics->LogScreen("Lobby");
}

// ---- Choices

GameChoice::GameChoice(GameName game, const std::string& key, PropertyTable (*initialProperties)())
    : Game(game),
      InitialProperties(initialProperties),
      Toggle(key + "Toggle"),
      Header(key + "Header"),
      Help(key + "Help") {}

// Adds a game to the lobby. A key such as "Sdm" names its objects "SdmToggle", "SdmHeader" and
// "SdmHelp". The choice sits behind a unique_ptr, so the returned reference and the one captured
// by the header's handler stay valid when _choices grows.
GameChoice& Lobby::AddGame(GameName game, const std::string& key, PropertyTable (*initialProperties)()) {
    GameChoice& choice = *_choices.emplace_back(std::make_unique<GameChoice>(game, key, initialProperties));
    choice.Header.SetParent(this);
    choice.Header.SetActive(false);
    choice.Toggle.SetParent(this);
    choice.Toggle.SetGroup(&GameToggles);
    choice.Help.SetParent(&HelpDialog);
    // Only a toggle going on changes the game. When the player switches games, the toggle going
    // off must not overwrite the choice the other one makes.
    choice.Toggle.OnValueChanged.Connect([this, game](bool on) {
        if (on) SetGame(game);
    });
    // The toggle shows its game's header while it is on.
    choice.Toggle.OnValueChanged.Connect([&choice](bool on) { choice.Header.SetActive(on); });
    // The default game is selected as soon as it is added. Its toggle goes on silently, so the
    // header and SetGame, which the two handlers above would have taken care of, are done by hand.
    if (game == DefaultGame) {
        choice.Header.SetActive(true);
        choice.Toggle.SetIsOnWithoutNotify(true);
        SetGame(game);
    } else if (GameChoice* chosen = Find(Game())) {
        // The chosen game's rules stay in front of those offered after it, and alone.
        ShowRulesOf(*chosen);
    } else {
        // Reached while the chosen game has no choice here, as for a game added before
        // DefaultGame. Its rules stay hidden, and SetGame sorts out the help pages once a game is
        // chosen.
        choice.Help.SetActive(false);
    }
    return choice;
}

GameChoice* Lobby::Find(GameName game) {
    for (const auto& choice : _choices)
        if (choice->Game == game) return choice.get();
    return nullptr;
}

// For callers that need the game to be present: an unknown one throws out_of_range, where Find
// returns null.
GameChoice& Lobby::Choice(GameName game) {
    if (GameChoice* choice = Find(game)) return *choice;
    throw std::out_of_range("game");
}

void Lobby::SetGame(GameName game) {
    // Checked before anything is stored, so a bad value leaves the choice as it was.
    GameChoice* choice = game == GameName::All ? nullptr : &Choice(game);
    Preferences::SetInt(PrefsGame, static_cast<int>(game));
    Current().Game = game;
    // All has no choice of its own, so there are no rules to show and no room properties to take
    // over.
    if (!choice) return;
    // Only the function is kept; GetRoomOptions calls it anew for each room, so the deck and other
    // starting values are made at that time.
    _getGameProps = choice->InitialProperties;
    ShowRulesOf(*choice);
}

// The chosen game's rules are in front and the only ones shown: the help panel never shows another game's.
void Lobby::ShowRulesOf(GameChoice& chosen) {
    for (const auto& choice : _choices) choice->Help.SetActive(choice.get() == &chosen);
    // The other help pages are hidden by now; moving this one last also puts it in front of pages
    // that were added after it.
    PlaceLast(chosen.Help);
}

void Lobby::ShowSpeed(bool fast) {
    SpeedNormalGo.SetActive(!fast);
    SpeedFastGo.SetActive(fast);
}

void Lobby::ShowLevel(bool strong) {
    LevelClassicGo.SetActive(!strong);
    LevelStrongGo.SetActive(strong);
}

void Lobby::StrongLevelToggleChanged(bool strong) {
    ShowLevel(strong);
    Current().Level = strong ? BotLevel::Strong : BotLevel::Classic;
    // Level() reads the value assigned on the line above, so the assignment has to come first.
    // Speed and players are stored in the same way.
    Preferences::SetString(PrefsLevel, std::string(BotLevelName(Level())));
}

void Lobby::FastSpeedToggleChanged(bool fast) {
    ShowSpeed(fast);
    // Speed is a number in the room's properties, 0 for normal and 1 for fast, so the toggle is
    // translated here.
    Current().Speed = fast ? 1 : 0;
    Preferences::SetInt(PrefsSpeed, Speed());
}

void Lobby::ShowPlayers(bool four) {
    TwoPlayersGo.SetActive(!four);
    FourPlayersGo.SetActive(four);
}

void Lobby::OnFourPlayersToggleChanged(bool four) {
    ShowPlayers(four);
    // The toggle knows two sizes: on stands for four seats and off for two, the same pair
    // RestoreChoices accepts.
    Current().Players = four ? 4 : 2;
    Preferences::SetInt(PrefsPlayers, Players());
}

void Lobby::ShowSound(bool on) {
    SoundImage.SetSprite(on ? VolumeUpSprite : VolumeMuteSprite);
}

void Lobby::OnSoundToggleChanged(bool on) {
    ShowSound(on);
    Shared::SetHasSound(on);
}

// ---- Profile

// A field emptied to type a new name stays empty while the player types in it: a guest name put in at once
// would be typed behind. The name stored and shown to others stays the last one until a new one is typed.
void Lobby::OnUsernameChanged(const std::string& name) {
    if (name.empty()) {
        // Filling the field calls this handler again with the guest name, and that inner call does
        // the storing, so the outer one can return.
        if (!UsernameInputField.IsFocused()) UsernameInputField.SetText(Player::GetRandomName());
        return;
    }
    Preferences::SetString(PrefsPlayerName, Utf8Left(name, PlayerNameLength));
    LocalProfile::Current().Name = name;
}

// A field left empty gets a guest name: a seat always has a name.
void Lobby::OnUsernameEndEdit(const std::string& name) {
    if (name.empty()) UsernameInputField.SetText(Player::GetRandomName());
}

// Sets the picture on screen, the stored choice and the profile together, so that the three agree.
// Start and the avatar dialog both come through here; SetCountry does the same for the flag.
void Lobby::SetAvatar(const Picture& sprite) {
    AvatarImage.SetSprite(sprite.Name);
    Preferences::SetString(PrefsAvatar, sprite.Name);
    LocalProfile::Current().Avatar = sprite.Name;
}

void Lobby::SetCountry(const Picture& sprite) {
    CountryImage.SetSprite(sprite.Name);
    Preferences::SetString(PrefsCountry, sprite.Name);
    LocalProfile::Current().Country = sprite.Name;
}

void Lobby::SetOnlineComponentsVisibility(bool isOnline) {
    DisconnectedNotification.SetActive(!isOnline);
}

// ---- Create and join dialogs

void Lobby::OnCreateRoomClicked() {
    CreateRoomErrText.SetActive(false);
    // A remembered name is left as it is; the field takes the focus just when there is something
    // to type.
    if (CreatePrivateRoomInputField.Value().empty()) CreatePrivateRoomInputField.ActivateInputField();
    CreateRoomDialog.SetActive(true);
}

// A public room needs no name, a private one does: with the public toggle off and an empty field
// the button is disabled, and one typed character enables it.
void Lobby::UpdateCreateButton() {
    CreateRoomButton2.SetInteractable(CreatePublicRoomToggle.IsOn() ||
                                      !CreatePrivateRoomInputField.Value().empty());
}

void Lobby::OnCreateRoomPublicToggleChanged(bool isPublic) {
    // The name field is hidden for a public room but keeps its text, so switching back to private
    // finds the name again and UpdateCreateButton judges by it.
    CreatePrivateRoomInputField.SetActive(!isPublic);
    PrefsUtil::SetBoolean(PrefsRoomPublic, isPublic);
    CreateRoomErrText.SetActive(false);
    UpdateCreateButton();
}

void Lobby::OnCreatePrivateRoomInputFieldChanged(const std::string& name) {
    // The name has no say while the room is public. Without this return, emptying the field would
    // disable a button that should stay usable.
    if (CreatePublicRoomToggle.IsOn()) return;
    CreateRoomButton2.SetInteractable(!name.empty());
}

void Lobby::OnCreatePrivateRoomInputFieldEndEdit(const std::string& name) {
    CreateRoomErrText.SetActive(false);
    // Stored under the key the join dialog uses as well, so whichever field was edited last
    // supplies the name for both at the next start.
    Preferences::SetString(PrefsRoomName, name);
}

void Lobby::OnJoinRoomClicked() {
    JoinRoomErrText.SetActive(false);
    if (JoinRoomNameInputField.Value().empty()) JoinRoomNameInputField.ActivateInputField();
    JoinRoomDialog.SetActive(true);
}

void Lobby::OnJoinRoomInputFieldChanged(const std::string& name) {
    JoinRoomButton2.SetInteractable(!name.empty());
}

void Lobby::OnJoinRoomInputFieldEndEdit(const std::string& name) {
    JoinRoomErrText.SetActive(false);
    Preferences::SetString(PrefsRoomName, name);
}

// ---- Rooms

PropertyTable Lobby::GetRoomProps() const {
    // The same table serves to create a room and to search for a random one, so a key added here
    // takes part in matching as well. The computer players' level is left out, so it does not
    // narrow the search.
    return PropertyTable{{PropGame, static_cast<int>(Game())}, {PropSpeed, Speed()}};
}

RoomOptions Lobby::GetRoomOptions() const {
    RoomOptions options;
    options.isVisible = true;
    options.maxPlayers = Players();
    options.initialProperties = GetRoomProps();
    // What the room list and join-random matching see: the seated players' flags, then game and speed.
    for (int seat = 0; seat < Players(); ++seat) options.lobbyProperties.push_back(Player::PropCountry(seat));
    // Copies the keys before the level, the game's own keys and the seats are added below. Run
    // later, this loop would publish those to the room list too. With four players the finished
    // list has seven keys: four countries, game, speed and level.
    for (const auto& [key, value] : options.initialProperties) options.lobbyProperties.push_back(key);
    options.initialProperties.Set(PropLevel, std::string(BotLevelName(Level())));
    options.lobbyProperties.push_back(PropLevel);
    // Empty until a game has been chosen. The game's keys are set after the general ones, so a key
    // present in both takes the game's value.
    if (_getGameProps)
        for (const auto& [key, value] : _getGameProps()) options.initialProperties.Set(key, value);
    // Every seat's id key exists from the start with an empty value, PropId(0) to PropId(3) in a
    // room of four, so a free seat is a key without a value and not a missing key.
    for (int seat = 0; seat < options.maxPlayers; ++seat)
        options.initialProperties.Set(Player::PropId(seat), PropertyValue{});
    return options;
}

void Lobby::CreateRoom() {
    if (CreatePublicRoomToggle.IsOn())
        CreateRoom(true, std::nullopt);
    else
        CreateRoom(false, CreatePrivateRoomInputField.Value());
}

// Overrides the visibility that GetRoomOptions sets to true. A private room is thus kept out of
// the public ones and is reached by its name through JoinRoom.
void Lobby::CreateRoom(bool isPublic, std::optional<std::string> roomName) {
    RoomOptions options = GetRoomOptions();
    options.isVisible = isPublic;
    // The panel goes up before the request is sent. It comes down in OnJoinedRoom or in the
    // handlers for a failed create or join, so a new kind of request needs an outcome that hides
    // it.
    ShowLoading();
    Room().CreateRoom(std::move(roomName), std::move(options));
}

void Lobby::JoinRoom() {
    JoinRoom(JoinRoomNameInputField.Value());
}

void Lobby::JoinRoom(const std::string& roomName) {
    ShowLoading();
    Room().JoinRoom(roomName);
}

void Lobby::JoinRandomRoom() {
    ShowLoading();
    // The search uses the chosen game, speed and number of seats; when nothing fits,
    // OnJoinRandomFailed creates a room.
    Room().JoinRandomRoom(GetRoomProps(), Players());
}

void Lobby::CreateOfflineRoom() {
    // The online connection is closed before offline mode is switched on. The way back is in
    // Activated, which leaves offline mode and connects again when the lobby returns.
    if (Room().IsConnected()) Room().Disconnect();
    Room().SetOfflineMode(true);
    ShowLoading();
    // Takes the same options as an online room, so the game finds the same starting properties in
    // both.
    Room().CreateRoom(std::nullopt, GetRoomOptions());
}

void Lobby::ShowLoading() {
    if (LoadingPanel* panel = SharedDialogs::LoadingPanel())
        panel->Show(Translate::Get(Translation::Loading));
}

void Lobby::HideLoading() {
    if (LoadingPanel* panel = SharedDialogs::LoadingPanel()) panel->Hide();
}

void Lobby::OnExit() {
    ConfirmDialog* confirm = SharedDialogs::ConfirmDialog();
    // Without a dialog to ask in, the request to leave is dropped, and the application is not
    // closed unasked.
    if (!confirm) return;
    confirm->SetContent(Translate::Get(Translation::ExitExplanation))
        .SetConfirmText(ToUpper(Translate::Get(Translation::Exit)))
        .SetConfirmCb([] { Application::Quit(); })
        .Show();
}

// ---- Room service events (while the lobby is on screen)

void Lobby::OnConnectedToLobby() {
    if (!ActiveInHierarchy()) return;
    DisconnectedNotification.SetActive(false);
}

void Lobby::OnDisconnected(std::int32_t) {
    if (!ActiveInHierarchy()) return;
    DisconnectedNotification.SetActive(true);
    // Offline mode starts no reconnect; Activated ends that mode and connects by itself.
    if (!Room().OfflineMode()) StartReconnect();
}

void Lobby::StartReconnect() {
    // At most one attempt is pending, however many drops are reported in the meantime. Reconnect
    // clears the flag when its delay is over, and OnDeactivated clears it when the task is
    // stopped.
    if (_reconnecting) return;
    _reconnecting = true;
    StartTask(Reconnect());
}

FrameTask Lobby::Reconnect() {
    co_await WaitSeconds(ReconnectDelay);
    // Cleared before connecting, so that a failure reported during the call can already schedule
    // the next attempt.
    _reconnecting = false;
    // A connection that fails again ends in another OnDisconnected, which schedules the next attempt.
    Room().Connect(Version());
}

void Lobby::OnCreatedRoom() {
    if (!ActiveInHierarchy()) return;
    // The loading panel stays up here, as the player still has to enter the new room; OnJoinedRoom
    // takes it down.
    CreateRoomDialog.SetActive(false);
}

void Lobby::OnCreateRoomFailed(std::int32_t, const std::string&) {
    if (!ActiveInHierarchy()) return;
    CreateRoomErrText.SetText(Translate::Get(Translation::ErrRoomNameTaken));
    // The error shows inside the create dialog, which this handler leaves open so that another
    // name can be tried.
    CreateRoomErrText.SetActive(true);
    HideLoading();
}

void Lobby::OnJoinRoomFailed(std::int32_t code, const std::string&) {
    if (!ActiveInHierarchy()) return;
    std::string text;
    // A closed room and a full one give the same message, since the player can enter neither.
    if (code == RoomErrorCode::RoomDoesNotExist)
        text = Translate::Get(Translation::ErrRoomDoesntExist);
    else if (code == RoomErrorCode::RoomClosed || code == RoomErrorCode::RoomFull)
        text = Translate::Get(Translation::ErrRoomFull);
    JoinRoomErrText.SetText(std::move(text));
    JoinRoomErrText.SetActive(true);
    HideLoading();
}

// No fitting room: the player opens one of the chosen game, speed and size and waits there for others.
void Lobby::OnJoinRandomFailed(std::int32_t, const std::string&) {
    if (!ActiveInHierarchy()) return;
    // The loading panel from JoinRandomRoom stays up, as the search simply goes on as a creation.
    // The new room carries the properties that were searched for, so another player with the same
    // choices can be matched to it.
    Room().CreateRoom(std::nullopt, GetRoomOptions());
}

void Lobby::OnJoinedRoom() {
    if (!ActiveInHierarchy()) return;
    HideLoading();
    JoinRoomDialog.SetActive(false);
    // Comes last, because switching screens deactivates the lobby and runs OnDeactivated, which
    // fills an empty name field.
    if (Screens* screens = Screens::Instance()) screens->SwitchToRoom();
}

}  // namespace cardroom
