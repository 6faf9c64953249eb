/*
 * Plays the lobby screen against a room server inside the process and compares what the screen
 * shows with the stored preferences and the rooms on the server. A click only starts a request;
 * its answer arrives while scene.Run lets time pass, so the online tests wait for the lobby
 * connection, click, look at the loading panel, run a little and then check the outcome.
 * CorePlayer fills the server with other people's rooms, and the scene's connector counts
 * connection attempts and can cut or refuse them. The player's choices are static in Lobby and
 * shared through Preferences, not kept by one scene.
 */
#include "Core/Lobby.h"

#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>

#include "Core/LocalProfile.h"
#include "Core/Shared.h"
#include "Core/Sprites.h"
#include "LobbyScene.h"
#include "Localization/LanguagesDialog.h"
#include "Platform/Application.h"
#include "Platform/Preferences.h"
#include "UI/AvatarDialog.h"
#include "UI/ConfirmDialog.h"
#include "UI/CountryDialog.h"
#include "UI/LoadingPanel.h"
#include "UI/SettingsDialog.h"

namespace cardroom {
namespace {

using test::CorePlayer;
using test::LobbyRoom;
using test::LobbyScene;

// For use while the application runs: once it is quitting, LoadingPanel() gives null.
bool LoadingShown() {
    return SharedDialogs::LoadingPanel()->IsShown();
}

// Asks the server itself and not the client's copy of the room. The lookup needs the lobby's
// AppVersion besides the name, and the result is a snapshot that does not follow later changes.
std::optional<RoomSnapshot> FindRoom(LocalRoomServer& server, const std::string& name) {
    return server.WithCore([&](RoomServiceCore& core) { return core.FindRoom(Lobby::AppVersion, name); });
}

std::size_t RoomCount(LocalRoomServer& server) {
    return server.WithCore([](RoomServiceCore& core) { return core.RoomCount(); });
}

TEST(Lobby, AFreshInstallStartsAsAGuestFromIcelandWithFourPlayersAtNormalSpeedAndCrazyEights) {
    LocalRoomServer server;
    LobbyScene scene(server);
    scene.Run(0.1);

    const std::string name = scene.lobby->UsernameInputField.Value();
    std::smatch guest;
    // The pattern allows no leading zero, so with the limit below the number lies between 1 and
    // 99998.
    ASSERT_TRUE(std::regex_match(name, guest, std::regex("Guest([1-9][0-9]*)"))) << name;
    EXPECT_LT(std::stoi(guest[1]), 99999);
    EXPECT_EQ(Preferences::GetString("playerName"), name);
    EXPECT_EQ(LocalProfile::Current().Name, name);

    const std::string avatar = scene.lobby->AvatarImage.Sprite();
    EXPECT_TRUE(Sprites::GetAvatar(avatar)) << avatar;
    EXPECT_EQ(Preferences::GetString("avatar"), avatar) << "the random avatar is stored at once";
    EXPECT_EQ(AvatarDialog::Selected()->Name, avatar);
    EXPECT_EQ(scene.lobby->CountryImage.Sprite(), "Iceland");
    EXPECT_EQ(Preferences::GetString("country"), "Iceland");
    EXPECT_EQ(CountryDialog::Selected()->Name, "Iceland");

    EXPECT_EQ(Lobby::Players(), 4);
    EXPECT_TRUE(scene.lobby->FourPlayersToggle.IsOn());
    EXPECT_TRUE(scene.lobby->FourPlayersGo.ActiveSelf());
    EXPECT_FALSE(scene.lobby->TwoPlayersGo.ActiveSelf());
    EXPECT_EQ(Lobby::Speed(), 0);
    EXPECT_FALSE(scene.lobby->FastSpeedToggle.IsOn());
    EXPECT_TRUE(scene.lobby->SpeedNormalGo.ActiveSelf());
    EXPECT_FALSE(scene.lobby->CreatePublicRoomToggle.IsOn());
    EXPECT_EQ(scene.lobby->CreatePrivateRoomInputField.Value(), "");
    EXPECT_EQ(scene.lobby->JoinRoomNameInputField.Value(), "");
    EXPECT_EQ(Lobby::Game(), GameName::Cre);
    EXPECT_TRUE(scene.lobby->Choice(GameName::Cre).Header.ActiveSelf());
    // The last child is drawn in front, so the rules of the chosen game have to be the last one.
    EXPECT_EQ(scene.lobby->HelpDialog.Children().back(), &scene.lobby->Choice(GameName::Cre).Help);
    EXPECT_TRUE(scene.lobby->SoundToggle.IsOn());
    EXPECT_EQ(scene.lobby->SoundImage.Sprite(), scene.lobby->VolumeUpSprite);

    EXPECT_EQ(scene.lobby->VersionText.Value(), "Version 2");
    // The service knows the player by a version 4 identifier and not by the name typed in the
    // lobby, which others may use too.
    EXPECT_TRUE(
        std::regex_match(scene.Service().LocalPlayerName(),
                         std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << scene.Service().LocalPlayerName();
    EXPECT_EQ(scene.Service().CurrentState(), RoomService::State::InLobby);
    EXPECT_FALSE(scene.lobby->DisconnectedNotification.ActiveSelf());

    // Starts capturing only now, so the line found comes from the return to the lobby and not from
    // the start.
    LogCapture log;
    Screens::Instance()->SwitchToRoom();
    Screens::Instance()->SwitchToLobby();
    EXPECT_TRUE(log.Contains("screen Lobby")) << "every return to the lobby is a screen view";
}

TEST(Lobby, ALaterStartRestoresEveryStoredChoice) {
    LocalRoomServer server;
    // The callback stores the preferences before the lobby reads them, as if an earlier run had
    // left them.
    LobbyScene restarted(server, 1, [] {
        Preferences::SetString("playerName", "Ana");
        Preferences::SetString("roomName", "Ours");
        Preferences::SetInt("roomPublic", 1);
        Preferences::SetInt("roomPlayers", 2);
        Preferences::SetInt("speed", 1);
        Preferences::SetString("avatar", "cook-1645968");
        Preferences::SetString("country", "Slovenia");
        Preferences::SetInt("sound", 0);
        // 1 is the stored number of GameName::Tbl. It is written on each choice but not taken up
        // at the start, as the last check shows.
        Preferences::SetInt("game", 1);
    });
    restarted.Run(0.1);
    Lobby& lobby = *restarted.lobby;
    EXPECT_EQ(lobby.UsernameInputField.Value(), "Ana");
    // One stored room name fills both the create and the join field.
    EXPECT_EQ(lobby.CreatePrivateRoomInputField.Value(), "Ours");
    EXPECT_EQ(lobby.JoinRoomNameInputField.Value(), "Ours");
    EXPECT_TRUE(lobby.CreatePublicRoomToggle.IsOn());
    // The name is restored even though the field is hidden for a public room.
    EXPECT_FALSE(lobby.CreatePrivateRoomInputField.ActiveSelf());
    EXPECT_EQ(Lobby::Players(), 2);
    EXPECT_FALSE(lobby.FourPlayersToggle.IsOn());
    EXPECT_TRUE(lobby.TwoPlayersGo.ActiveSelf());
    EXPECT_EQ(Lobby::Speed(), 1);
    EXPECT_TRUE(lobby.FastSpeedToggle.IsOn());
    EXPECT_TRUE(lobby.SpeedFastGo.ActiveSelf());
    EXPECT_EQ(lobby.AvatarImage.Sprite(), "cook-1645968");
    EXPECT_EQ(lobby.CountryImage.Sprite(), "Slovenia");
    EXPECT_FALSE(lobby.SoundToggle.IsOn());
    EXPECT_EQ(lobby.SoundImage.Sprite(), lobby.VolumeMuteSprite);
    EXPECT_EQ(Lobby::Game(), GameName::Cre) << "every run starts with Crazy Eights";
}

TEST(Lobby, StoresTheFirstTwentyCharactersOfANameAndRefillsAnEmptyOne) {
    LocalRoomServer server;
    LobbyScene scene(server);
    InputField& field = scene.lobby->UsernameInputField;

    field.SetText("Abcdefghijklmnopqrstuvwxy");
    EXPECT_EQ(field.Value().size(), 25u) << "the field keeps what was typed";
    // Only the stored copy is cut: 20 of the 25 letters, a to t. The field and the current profile
    // keep the full text.
    EXPECT_EQ(Preferences::GetString("playerName"), "Abcdefghijklmnopqrst");
    EXPECT_EQ(LocalProfile::Current().Name, "Abcdefghijklmnopqrstuvwxy");

    // Twenty letters, not twenty bytes: a letter is never cut in two.
    field.SetText("ČćŽžŠšĐđ and friends, all of them");
    // Eight letters of two bytes each and the twelve characters of " and friends" make twenty
    // characters in 28 bytes; a cut at twenty bytes would end after " and".
    EXPECT_EQ(Preferences::GetString("playerName"), "ČćŽžŠšĐđ and friends");

    field.SetText("");
    // The field does not have the focus here, so emptying it brings a new guest name at once.
    EXPECT_TRUE(std::regex_match(field.Value(), std::regex("Guest[1-9][0-9]*"))) << field.Value();
    EXPECT_EQ(Preferences::GetString("playerName"), field.Value());
}

TEST(Lobby, ANameFieldEmptiedWhileTypingStaysEmptyUntilItIsLeft) {
    LocalRoomServer server;
    LobbyScene scene(server);
    InputField& field = scene.lobby->UsernameInputField;
    field.SetText("Ana");
    // With the focus in the field, an empty text is neither refilled nor stored, and "Ana" stays
    // in the preferences. EndEdit at the end of the test is what sets off the refill.
    field.ActivateInputField();
    field.SetText("");
    EXPECT_EQ(field.Value(), "") << "no guest name is put in front of what is typed next";
    EXPECT_EQ(Preferences::GetString("playerName"), "Ana");
    field.SetText("Ana Newcomer");
    EXPECT_EQ(Preferences::GetString("playerName"), "Ana Newcomer");

    // Left empty, the field takes a guest name.
    field.SetText("");
    field.EndEdit();
    EXPECT_TRUE(std::regex_match(field.Value(), std::regex("Guest[1-9][0-9]*"))) << field.Value();
    EXPECT_EQ(Preferences::GetString("playerName"), field.Value());
}

TEST(Lobby, TheCreateButtonNeedsARoomNameOnlyForAPrivateRoom) {
    LocalRoomServer server;
    LobbyScene scene(server);
    Lobby& lobby = *scene.lobby;
    lobby.CreateRoomButton.Click();
    EXPECT_TRUE(lobby.CreateRoomDialog.ActiveSelf());
    // Opening the dialog moves the cursor into the name field because no name is there yet.
    EXPECT_TRUE(lobby.CreatePrivateRoomInputField.IsFocused()) << "an empty name takes the cursor";

    struct Step {
        const char* what;
        std::function<void()> act;
        bool usable;
    };
    // The steps run on one dialog and build on each other, so their order matters. The first does
    // nothing and checks the state on opening. A public room leaves the button usable whatever the
    // name field holds, and going back to private has to look at the name again, which is empty by
    // then.
    const std::vector<Step> steps{
        {"private, no name", [] {}, false},
        {"private, a name typed", [&] { lobby.CreatePrivateRoomInputField.SetText("Table 7"); }, true},
        {"private, name cleared", [&] { lobby.CreatePrivateRoomInputField.SetText(""); }, false},
        {"public", [&] { lobby.CreatePublicRoomToggle.Click(); }, true},
        {"public, a name typed and cleared",
         [&] {
             lobby.CreatePrivateRoomInputField.SetText("x");
             lobby.CreatePrivateRoomInputField.SetText("");
         },
         true},
        {"private again, no name", [&] { lobby.CreatePublicRoomToggle.Click(); }, false},
    };
    for (const auto& step : steps) {
        step.act();
        EXPECT_EQ(lobby.CreateRoomButton2.Interactable(), step.usable) << step.what;
    }
    EXPECT_TRUE(lobby.CreatePrivateRoomInputField.ActiveSelf());
    // The last step left the room private, so this click makes it public again.
    lobby.CreatePublicRoomToggle.Click();
    EXPECT_FALSE(lobby.CreatePrivateRoomInputField.ActiveSelf()) << "a public room has no name field";
    EXPECT_EQ(Preferences::GetInt("roomPublic", -1), 1);

    // The field is hidden now, yet a name put into it is still stored when the editing ends.
    lobby.CreatePrivateRoomInputField.SetText("Kitchen");
    lobby.CreatePrivateRoomInputField.EndEdit();
    EXPECT_EQ(Preferences::GetString("roomName"), "Kitchen");
}

TEST(Lobby, TheComputerSwitchChoosesTheLevelOfNewRoomsRemembersItAndLeavesMatchingAlone) {
    LocalRoomServer server;
    {
        // The block ends this scene before the next one is built, since the level and the
        // preferences are shared by the whole process.
        LobbyScene scene(server);
        Lobby& lobby = *scene.lobby;
        EXPECT_EQ(Lobby::Level(), BotLevel::Classic);
        EXPECT_TRUE(lobby.LevelClassicGo.ActiveSelf());
        EXPECT_FALSE(lobby.LevelStrongGo.ActiveSelf());
        EXPECT_EQ(lobby.GetRoomOptions().initialProperties.GetString("level"), "classic");
        lobby.StrongLevelToggle.Click();
        EXPECT_EQ(Lobby::Level(), BotLevel::Strong);
        EXPECT_TRUE(lobby.LevelStrongGo.ActiveSelf());
        EXPECT_FALSE(lobby.LevelClassicGo.ActiveSelf());
        EXPECT_EQ(lobby.GetRoomOptions().initialProperties.GetString("level"), "strong");
        EXPECT_EQ(Preferences::GetString("botLevel"), "strong");
        // GetRoomProps is what join-random matches by. With the level in it, a player who chose
        // strong computers would not be put into a classic room that fits otherwise.
        EXPECT_FALSE(lobby.GetRoomProps().Contains("level"))
            << "join-random matching does not ask for a level";
    }
    LobbyScene restarted(server, 1, [] { Preferences::SetString("botLevel", "strong"); });
    restarted.Run(0.1);
    EXPECT_EQ(Lobby::Level(), BotLevel::Strong);
    EXPECT_TRUE(restarted.lobby->StrongLevelToggle.IsOn());
}

TEST(Lobby, RoomOptionsListTheSeatFlagsThenGameAndSpeedAndEmptySeats) {
    LocalRoomServer server;
    LobbyScene scene(server);
    // ownKeys are the properties that only this game adds to a new room.
    struct Case {
        Toggle* game;
        bool four;
        int gameValue;
        std::vector<std::string> ownKeys;
    };
    Lobby& lobby = *scene.lobby;
    // gameValue is the number stored under "game"; the rows do not follow its order. Rem adds no
    // properties of its own.
    const std::vector<Case> cases{
        {&lobby.Choice(GameName::Tbl).Toggle, false, 1, {"first", "last", "tablesFirst", "tablesSecond"}},
        {&lobby.Choice(GameName::Sdm).Toggle, true, 0, {"first", "last"}},
        {&lobby.Choice(GameName::Mau).Toggle, false, 2, {"taken", "clockwise", "sevens", "jackSuit"}},
        {&lobby.Choice(GameName::Cre).Toggle, true, 3, {"chosenSuit"}},
        {&lobby.Choice(GameName::Rem).Toggle, false, 4, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gameValue);
        c.game->Click();
        // A click flips the toggle, and its state carries over from the row before, so it is
        // clicked only when it differs from what the row wants.
        if (lobby.FourPlayersToggle.IsOn() != c.four) lobby.FourPlayersToggle.Click();
        // Flipped once for each row, so the speed goes 1, 0, 1, 0, 1 and both values are covered.
        lobby.FastSpeedToggle.Click();
        const RoomOptions options = lobby.GetRoomOptions();
        const int seats = c.four ? 4 : 2;
        // The order counts in this comparison. For two seats it is player0-Country,
        // player1-Country, game, speed, level.
        StringArray visible;
        for (int seat = 0; seat < seats; ++seat)
            visible.push_back("player" + std::to_string(seat) + "-Country");
        visible.push_back("game");
        visible.push_back("speed");
        visible.push_back("level");
        EXPECT_EQ(options.lobbyProperties, visible);
        EXPECT_EQ(options.maxPlayers, seats);
        EXPECT_TRUE(options.isVisible);
        const PropertyTable& props = options.initialProperties;
        EXPECT_EQ(props.GetInt("game"), c.gameValue);
        EXPECT_EQ(props.GetInt("speed"), Lobby::Speed());
        EXPECT_EQ(props.GetInt("step"), 0);
        EXPECT_EQ(props.GetInt("state"), 0);
        EXPECT_EQ(props.GetInt("current"), 0);
        // Sdm, number 0, is dealt from 32 cards and the other games from 52.
        EXPECT_EQ(props.GetStringArray("Deck")->size(), c.gameValue == 0 ? 32u : 52u);
        for (const auto& key : c.ownKeys) EXPECT_TRUE(props.Contains(key)) << key;
        for (int seat = 0; seat < 4; ++seat) {
            const std::string id = "player" + std::to_string(seat) + "-ID";
            // Only the seats in use have an ID key, and its value is null: the key is there but
            // nobody sits in the seat.
            EXPECT_EQ(props.Contains(id), seat < seats) << id;
            if (seat < seats) {
                EXPECT_TRUE(IsNull(props.Get(id))) << id;
            }
        }
        EXPECT_EQ(props.GetString("level"), "classic");
        // The 3 are game, speed and level, and the 4 are step, state, current and Deck; then come
        // the game's own keys and one ID for each seat. Tbl with two seats gives 3 + 4 + 4 + 2 =
        // 13. The sum leaves no room for the Country keys, which are listed for the lobby but not
        // yet set.
        EXPECT_EQ(props.Size(), 3u + 4u + c.ownKeys.size() + static_cast<std::size_t>(seats));
    }
}

TEST(Lobby, CreatesAPublicRoomOfTheChoicesAndEntersIt) {
    LocalRoomServer server;
    LobbyScene scene(server);
    scene.RunUntilInLobby();
    Lobby& lobby = *scene.lobby;
    lobby.CreateRoomButton.Click();
    lobby.CreatePublicRoomToggle.Click();
    lobby.CreateRoomButton2.Click();
    // Checked before any time passes: the panel has to cover the wait from the click itself.
    EXPECT_TRUE(LoadingShown());
    scene.Run(0.1);

    // Has to stop the test on failure, because the next line reads the current room.
    ASSERT_TRUE(scene.Service().InRoom());
    const std::optional<RoomSnapshot> room = FindRoom(server, scene.Service().CurrentRoom().name);
    ASSERT_TRUE(room);
    EXPECT_TRUE(room->isVisible);
    EXPECT_EQ(room->maxPlayers, 4);
    EXPECT_EQ(room->lobbyProperties, (StringArray{"player0-Country", "player1-Country", "player2-Country",
                                                  "player3-Country", "game", "speed", "level"}));
    EXPECT_EQ(room->properties.GetInt("game"), 3);
    EXPECT_EQ(room->properties.GetInt("chosenSuit"), 0);
    // The room options carry this key with a null value, but the server's room does not hold it.
    // On the server an empty seat is a missing key.
    EXPECT_FALSE(room->properties.Contains("player0-ID")) << "every seat starts empty";
    EXPECT_FALSE(lobby.CreateRoomDialog.ActiveSelf());
    EXPECT_FALSE(LoadingShown());
    EXPECT_TRUE(scene.InRoomScreen());
    EXPECT_FALSE(lobby.ActiveSelf());
}

TEST(Lobby, APrivateRoomIsHiddenUnderItsNameAndATakenNameIsRefused) {
    LocalRoomServer server;
    CorePlayer owner(server, "owner");
    // Takes the name first, so the lobby's own attempt below has to fail.
    owner.Create("Taken", LobbyRoom(GameName::Cre, 0, 4));
    LobbyScene scene(server);
    scene.RunUntilInLobby();
    Lobby& lobby = *scene.lobby;
    lobby.CreateRoomButton.Click();
    lobby.CreatePrivateRoomInputField.SetText("Taken");
    lobby.CreateRoomButton2.Click();
    scene.Run(0.1);
    EXPECT_FALSE(scene.Service().InRoom());
    EXPECT_TRUE(lobby.CreateRoomErrText.ActiveSelf());
    EXPECT_EQ(lobby.CreateRoomErrText.Value(), "There is already a room with this name.");
    EXPECT_FALSE(LoadingShown());
    // After a refusal the dialog stays open, so another name can be tried at once.
    EXPECT_TRUE(lobby.CreateRoomDialog.ActiveSelf());

    lobby.CreatePrivateRoomInputField.SetText("Hidden");
    EXPECT_TRUE(lobby.CreateRoomErrText.ActiveSelf()) << "typing alone keeps the message";
    // The message goes when the editing ends; code that only sets the text will leave an old
    // message standing.
    lobby.CreatePrivateRoomInputField.EndEdit();
    EXPECT_FALSE(lobby.CreateRoomErrText.ActiveSelf());
    lobby.CreateRoomButton2.Click();
    scene.Run(0.1);
    ASSERT_TRUE(scene.Service().InRoom());
    EXPECT_EQ(scene.Service().CurrentRoom().name, "Hidden");
    // A private room is an ordinary room that is not visible; it can still be found by its name.
    EXPECT_FALSE(scene.Service().CurrentRoom().isVisible);
}

TEST(Lobby, JoiningByNameShowsWhyARoomCannotBeJoined) {
    LocalRoomServer server;
    CorePlayer first(server, "first");
    CorePlayer second(server, "second");
    first.Create("Full", LobbyRoom(GameName::Cre, 0, 2));
    // The room has two seats, so this second player fills it.
    second.Join("Full");
    CorePlayer closer(server, "closer");
    closer.Create("Closed", LobbyRoom(GameName::Cre, 0, 4));
    // Leaves the first flag unset and turns the second one off, after which the room takes no more
    // players although three seats are free.
    closer.Send(SetRoomFlagsRequest{std::nullopt, false});
    CorePlayer host(server, "host");
    host.Create("Open", LobbyRoom(GameName::Cre, 0, 4));

    LobbyScene scene(server);
    scene.RunUntilInLobby();
    Lobby& lobby = *scene.lobby;
    lobby.JoinRoomButton.Click();
    EXPECT_TRUE(lobby.JoinRoomDialog.ActiveSelf());
    EXPECT_TRUE(lobby.JoinRoomNameInputField.IsFocused());
    EXPECT_FALSE(lobby.JoinRoomButton2.Interactable()) << "no name, nothing to join";

    // A closed room gets the same message as a full one, so the player cannot tell the two apart.
    const std::vector<std::pair<std::string, std::string>> refusals{
        {"Nowhere", "Room doesn't exist."}, {"Full", "Room is full."}, {"Closed", "Room is full."}};
    for (const auto& [room, message] : refusals) {
        SCOPED_TRACE(room);
        lobby.JoinRoomNameInputField.SetText(room);
        lobby.JoinRoomNameInputField.EndEdit();
        // From the second round on, this shows that leaving the field has taken away the message
        // of the round before.
        EXPECT_FALSE(lobby.JoinRoomErrText.ActiveSelf());
        EXPECT_EQ(Preferences::GetString("roomName"), room);
        lobby.JoinRoomButton2.Click();
        EXPECT_TRUE(LoadingShown());
        scene.Run(0.1);
        EXPECT_FALSE(scene.Service().InRoom());
        EXPECT_TRUE(lobby.JoinRoomErrText.ActiveSelf());
        EXPECT_EQ(lobby.JoinRoomErrText.Value(), message);
        EXPECT_FALSE(LoadingShown());
    }

    // No EndEdit this time: the button takes the name straight from the field.
    lobby.JoinRoomNameInputField.SetText("Open");
    lobby.JoinRoomButton2.Click();
    scene.Run(0.1);
    ASSERT_TRUE(scene.Service().InRoom());
    EXPECT_EQ(scene.Service().CurrentRoom().name, "Open");
    EXPECT_FALSE(lobby.JoinRoomDialog.ActiveSelf());
    EXPECT_TRUE(scene.InRoomScreen());
}

TEST(Lobby, JoinRandomJoinsAFittingRoomOnly) {
    LocalRoomServer server;
    // Each of the first four rooms misses the default choices in one point: speed, number of
    // players, game or visibility. The fitting room is made last, so taking simply the first room
    // on the server would fail.
    CorePlayer fast(server, "fast");
    fast.Create("Fast", LobbyRoom(GameName::Cre, 1, 4));
    CorePlayer small(server, "small");
    small.Create("Two", LobbyRoom(GameName::Cre, 0, 2));
    CorePlayer other(server, "other");
    other.Create("OtherGame", LobbyRoom(GameName::Mau, 0, 4));
    CorePlayer hidden(server, "hidden");
    hidden.Create("Private", LobbyRoom(GameName::Cre, 0, 4, false));
    CorePlayer host(server, "host");
    host.Create("Fits", LobbyRoom(GameName::Cre, 0, 4));

    LobbyScene scene(server);
    scene.RunUntilInLobby();
    scene.lobby->JoinRandomRoomButton.Click();
    EXPECT_TRUE(LoadingShown());
    scene.Run(0.1);
    ASSERT_TRUE(scene.Service().InRoom());
    EXPECT_EQ(scene.Service().CurrentRoom().name, "Fits");
    // The host and the player who has just joined.
    EXPECT_EQ(scene.Service().Players().size(), 2u);
    EXPECT_FALSE(LoadingShown());
}

TEST(Lobby, JoinRandomWithoutAMatchOpensAVisibleRoomOfTheChoices) {
    LocalRoomServer server;
    CorePlayer other(server, "other");
    // Has the speed and size chosen below and differs only in the game, so a match that overlooked
    // the game would end up in it.
    other.Create("Tablanet", LobbyRoom(GameName::Tbl, 1, 2));
    LobbyScene scene(server);
    scene.RunUntilInLobby();
    Lobby& lobby = *scene.lobby;
    // From the defaults, these clicks lead to game 0, speed 1 and two players, the values checked
    // on the new room.
    lobby.Choice(GameName::Sdm).Toggle.Click();
    lobby.FastSpeedToggle.Click();
    lobby.FourPlayersToggle.Click();
    lobby.JoinRandomRoomButton.Click();
    scene.Run(0.1);

    ASSERT_TRUE(scene.Service().InRoom());
    const RoomSnapshot& room = scene.Service().CurrentRoom();
    EXPECT_NE(room.name, "Tablanet");
    EXPECT_TRUE(room.isVisible);
    EXPECT_EQ(room.maxPlayers, 2);
    EXPECT_EQ(room.properties.GetInt("game"), 0);
    EXPECT_EQ(room.properties.GetInt("speed"), 1);
    EXPECT_EQ(room.members.size(), 1u) << "the player is the new room's first member";
    // The other player's room and the one just made, so the failed match has created exactly one.
    EXPECT_EQ(RoomCount(server), 2u);
    EXPECT_TRUE(scene.InRoomScreen());
    EXPECT_FALSE(LoadingShown());
}

TEST(Lobby, AnOfflineRoomIsMadeOnTheDeviceAndTheWayBackGoesOnlineAgain) {
    LocalRoomServer server;
    LobbyScene scene(server);
    scene.RunUntilInLobby();
    scene.lobby->CreateOfflineRoomButton.Click();
    EXPECT_TRUE(LoadingShown());
    scene.Run(0.1);
    ASSERT_TRUE(scene.Service().InRoom());
    EXPECT_TRUE(scene.Service().OfflineMode());
    EXPECT_TRUE(scene.Service().IsMasterClient());
    EXPECT_EQ(scene.Service().CurrentRoom().maxPlayers, 4);
    EXPECT_EQ(RoomCount(server), 0u) << "the online service never sees the offline room";
    EXPECT_TRUE(scene.InRoomScreen());
    EXPECT_FALSE(LoadingShown());

    scene.Service().LeaveRoom();
    scene.Run(0.1);
    // Leaving the room alone does not end offline mode as far as this test goes; after the switch
    // to the lobby it is off and the lobby connects again.
    Screens::Instance()->SwitchToLobby();
    EXPECT_FALSE(scene.Service().OfflineMode());
    scene.Run(0.1);
    EXPECT_EQ(scene.Service().CurrentState(), RoomService::State::InLobby);
    EXPECT_FALSE(scene.lobby->DisconnectedNotification.ActiveSelf());
    // One connection from the start and one after the way back: the offline game did not keep the
    // first one.
    EXPECT_EQ(scene.connector->opened, 2);
}

TEST(Lobby, ReconnectsTwoSecondsAfterEveryDrop) {
    LocalRoomServer server;
    LobbyScene scene(server);
    scene.RunUntilInLobby();
    ASSERT_EQ(scene.connector->opened, 1);
    // Set before the cut, so the attempts that follow fail until it is taken back. The connector
    // counts refused attempts as well.
    scene.connector->refuse = true;
    scene.connector->Cut();
    scene.Run(LobbyScene::Frame);
    EXPECT_TRUE(scene.lobby->DisconnectedNotification.ActiveSelf());

    // Counted from the drop, the attempts fall near 2, 4 and 6 seconds. The runs stop at about
    // 1.9, 2.05, 3.95, 4.15 and 6.25 seconds, just before or after each of them, so a changed
    // delay shows up as a wrong count.
    scene.Run(1.9);
    EXPECT_EQ(scene.connector->opened, 1) << "no attempt before 2 seconds";
    scene.Run(0.15);
    EXPECT_EQ(scene.connector->opened, 2);
    EXPECT_TRUE(scene.lobby->DisconnectedNotification.ActiveSelf());
    scene.Run(1.9);
    EXPECT_EQ(scene.connector->opened, 2);
    scene.Run(0.2);
    EXPECT_EQ(scene.connector->opened, 3) << "a failed attempt schedules the next one";

    scene.connector->refuse = false;
    scene.Run(2.1);
    EXPECT_EQ(scene.connector->opened, 4);
    EXPECT_EQ(scene.Service().CurrentState(), RoomService::State::InLobby);
    EXPECT_FALSE(scene.lobby->DisconnectedNotification.ActiveSelf());
    // Longer than two waits, so a timer left running after the success would be noticed.
    scene.Run(5);
    EXPECT_EQ(scene.connector->opened, 4) << "connected, it stops trying";
}

TEST(Lobby, AConnectionLostInARoomThatCannotBeResumedIsTakenUpAgainBackInTheLobby) {
    LocalRoomServer server;
    LobbyScene scene(server);
    scene.RunUntilInLobby();
    // Shortens the time in which a lost room may be resumed to one second, so the 1.1 seconds of
    // refused connections below are enough to lose it.
    scene.Service().SetReconnectWindow(1);
    scene.lobby->JoinRandomRoomButton.Click();
    scene.Run(0.1);
    ASSERT_TRUE(scene.InRoomScreen());
    scene.connector->refuse = true;
    scene.connector->Cut();
    scene.Run(1.1);
    ASSERT_EQ(scene.Service().CurrentState(), RoomService::State::Disconnected) << "the room is given up";
    // The room screen goes back to the lobby when the room is given up.
    Screens::Instance()->SwitchToLobby();
    EXPECT_TRUE(scene.lobby->DisconnectedNotification.ActiveSelf());
    scene.connector->refuse = false;
    // Attempts to resume the room may already have raised the count, so only the one new attempt
    // is compared.
    const int opened = scene.connector->opened;
    scene.Run(2.1);
    EXPECT_EQ(scene.connector->opened, opened + 1);
    EXPECT_EQ(scene.Service().CurrentState(), RoomService::State::InLobby);
}

TEST(Lobby, GameSpeedSizeAndSoundChoicesAreShownAndStored) {
    LocalRoomServer server;
    LobbyScene scene(server);
    Lobby& lobby = *scene.lobby;
    // Cre is chosen at the start and comes last here, so its toggle is clicked while another game
    // is chosen and each click is a real change.
    const std::vector<std::tuple<Toggle*, GameName, SceneObject*>> games{
        {&lobby.Choice(GameName::Sdm).Toggle, GameName::Sdm, &lobby.Choice(GameName::Sdm).Help},
        {&lobby.Choice(GameName::Tbl).Toggle, GameName::Tbl, &lobby.Choice(GameName::Tbl).Help},
        {&lobby.Choice(GameName::Mau).Toggle, GameName::Mau, &lobby.Choice(GameName::Mau).Help},
        {&lobby.Choice(GameName::Rem).Toggle, GameName::Rem, &lobby.Choice(GameName::Rem).Help},
        {&lobby.Choice(GameName::Cre).Toggle, GameName::Cre, &lobby.Choice(GameName::Cre).Help}};
    for (const auto& [toggle, game, help] : games) {
        toggle->Click();
        EXPECT_EQ(Lobby::Game(), game);
        // The fallback -2 belongs to no game in the table, so a preference that was not stored
        // fails the check.
        EXPECT_EQ(Preferences::GetInt("game", -2), static_cast<int>(game));
        EXPECT_EQ(lobby.HelpDialog.Children().back(), help) << "the chosen game's rules are in front";
        for (const auto& [otherToggle, other, otherHelp] : games)
            EXPECT_EQ(otherHelp->ActiveSelf(), otherHelp == help) << "only the chosen game's rules are shown";
    }

    lobby.FastSpeedToggle.Click();
    EXPECT_EQ(Lobby::Speed(), 1);
    EXPECT_EQ(Preferences::GetInt("speed", -1), 1);
    EXPECT_TRUE(lobby.SpeedFastGo.ActiveSelf());
    EXPECT_FALSE(lobby.SpeedNormalGo.ActiveSelf());
    // Four players are the default, so a single click means two.
    lobby.FourPlayersToggle.Click();
    EXPECT_EQ(Lobby::Players(), 2);
    EXPECT_EQ(Preferences::GetInt("roomPlayers", -1), 2);
    EXPECT_TRUE(lobby.TwoPlayersGo.ActiveSelf());
    EXPECT_FALSE(lobby.FourPlayersGo.ActiveSelf());
    lobby.SoundToggle.Click();
    EXPECT_FALSE(Shared::HasSound());
    EXPECT_EQ(Preferences::GetInt("sound", -1), 0);
    EXPECT_EQ(lobby.SoundImage.Sprite(), lobby.VolumeMuteSprite);
}

TEST(Lobby, AGameOutsideTheListIsRefusedAndAllGamesKeepsTheRoomProperties) {
    LocalRoomServer server;
    LobbyScene scene(server);
    Lobby& lobby = *scene.lobby;
    // The game is checked before anything is changed: both the choice and the stored number stay
    // at Cre, which is 3.
    EXPECT_THROW(lobby.SetGame(static_cast<GameName>(7)), std::out_of_range);
    EXPECT_EQ(Lobby::Game(), GameName::Cre);
    EXPECT_EQ(Preferences::GetInt("game", -2), 3);

    // All is accepted as a choice but brings no properties or rules of its own, so what a room
    // gets depends on the game set before it. Here that is Cre with its chosenSuit.
    lobby.SetGame(GameName::All);
    EXPECT_EQ(Lobby::Game(), GameName::All);
    EXPECT_EQ(lobby.GetRoomOptions().initialProperties.GetInt("chosenSuit"), 0)
        << "the last game's initial properties stay";
    EXPECT_EQ(lobby.HelpDialog.Children().back(), &lobby.Choice(GameName::Cre).Help);
}

TEST(Lobby, APictureChosenInAPickerIsShownAndStoredAtOnce) {
    LocalRoomServer server;
    LobbyScene scene(server);
    scene.Run(0.1);
    CountryDialog* countries = CountryDialog::Instance();
    // The pickers are shared instances and not part of the lobby, so the test has to attach them
    // to this scene itself.
    countries->SetParent(scene.lobby.get());
    countries->Show();
    // The click on a country is the whole choice: it closes the dialog, and no button confirms it.
    countries->FindToggle("Croatia")->Click();
    EXPECT_FALSE(countries->ActiveSelf());
    EXPECT_EQ(scene.lobby->CountryImage.Sprite(), "Croatia");
    EXPECT_EQ(Preferences::GetString("country"), "Croatia");
    EXPECT_EQ(LocalProfile::Current().Country, "Croatia");

    AvatarDialog* avatars = AvatarDialog::Instance();
    avatars->SetParent(scene.lobby.get());
    avatars->Show();
    avatars->FindToggle("wink-1676726")->Click();
    EXPECT_EQ(scene.lobby->AvatarImage.Sprite(), "wink-1676726");
    EXPECT_EQ(Preferences::GetString("avatar"), "wink-1676726");
    EXPECT_EQ(LocalProfile::Current().Avatar, "wink-1676726");
}

TEST(Lobby, TheBackKeyClosesTheNewestPanelFirstThenAsksWhetherToStop) {
    LocalRoomServer server;
    LobbyScene scene(server);
    // Declared after the scene, so it is destroyed before the lobby that is its parent.
    SettingsDialog settings;
    settings.SetParent(scene.lobby.get());
    LanguagesDialog* languages = LanguagesDialog::Instance();
    languages->SetParent(scene.lobby.get());
    scene.Run(0.1);
    settings.SetActive(true);
    // Opens the languages on top of the settings, which stay active, so the two need one press
    // each.
    settings.LanguageButton.Click();
    ASSERT_TRUE(languages->ActiveSelf());

    scene.PressBack();
    EXPECT_FALSE(languages->ActiveSelf());
    EXPECT_TRUE(settings.ActiveSelf());
    scene.PressBack();
    EXPECT_FALSE(settings.ActiveSelf());
    ConfirmDialog* confirm = SharedDialogs::ConfirmDialog();
    // The press that closed the last panel must not bring up the question as well.
    EXPECT_FALSE(confirm->IsShown());

    scene.PressBack();
    ASSERT_TRUE(confirm->IsShown());
    EXPECT_EQ(confirm->ContentText.Value(), "Do you want to stop the game?");
    EXPECT_EQ(confirm->ConfirmText.Value(), "STOP");

    scene.PressBack();
    EXPECT_FALSE(confirm->IsShown()) << "the back key cancels the confirmation";
    EXPECT_FALSE(Application::IsQuitting());
    EXPECT_TRUE(scene.lobby->ActiveSelf());

    scene.PressBack();
    ASSERT_TRUE(confirm->IsShown());
    // Only this button stops the game; the question can be cancelled and asked again before that.
    confirm->ConfirmButton.Click();
    EXPECT_TRUE(Application::IsQuitting());
}

TEST(Lobby, TheBackKeyClosesTheCreateJoinAndHelpDialogsBeforeAskingToStop) {
    LocalRoomServer server;
    LobbyScene scene(server);
    Lobby& lobby = *scene.lobby;
    scene.Run(0.1);
    lobby.HelpButton.Click();
    lobby.CreateRoomButton.Click();
    lobby.JoinRoomButton.Click();
    // The reverse of the order in which they were opened. All three are open at once, so a dialog
    // that was not on the stack, or stood in the wrong place, would fail at its own turn.
    for (SceneObject* dialog : {&lobby.JoinRoomDialog, &lobby.CreateRoomDialog, &lobby.HelpDialog}) {
        ASSERT_TRUE(dialog->ActiveSelf()) << dialog->Name();
        scene.PressBack();
        EXPECT_FALSE(dialog->ActiveSelf()) << dialog->Name();
        EXPECT_FALSE(SharedDialogs::ConfirmDialog()->IsShown());
    }
    // The fourth press is the first to find nothing left to close.
    scene.PressBack();
    EXPECT_TRUE(SharedDialogs::ConfirmDialog()->IsShown());
}

}  // namespace
}  // namespace cardroom
