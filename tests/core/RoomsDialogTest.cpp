/*
 * Checks the lobby's room list by letting scripted players create rooms on a local server and then
 * reading what the dialog shows. The rooms usually exist before ListScene is built, because its
 * constructor brings the device into the lobby, opens the list and runs a moment, so a test can
 * read the entries straight away. Later changes on the server need another Run before they show.
 * The filter setting goes through Preferences, which is static and so carries over from one scene
 * to the next within a test.
 */
#include "UI/RoomsDialog.h"

#include <gtest/gtest.h>

#include <optional>

#include "LobbyScene.h"
#include "Platform/Preferences.h"

namespace cardroom {
namespace {

using test::CorePlayer;
using test::LobbyRoom;
using test::LobbyScene;

// The lobby's device with the room list open on its screen.
struct ListScene : LobbyScene {
    // The stored callback is handed to the base so that saved preferences are in place before the
    // dialog is fetched and shown.
    explicit ListScene(LocalRoomServer& server, const std::function<void()>& stored = {})
        : LobbyScene(server, 1, stored) {
        RunUntilInLobby();
        dialog = RoomsDialog::Instance();
        dialog->SetParent(lobby.get());
        dialog->Show();
        Run(0.1);
    }
    // Names come in the order of the dialog's entries, so comparing the result checks the sorting
    // as well as the content.
    std::vector<std::string> Listed() const {
        std::vector<std::string> names;
        for (const auto& entry : dialog->Entries()) names.push_back(entry->Name());
        return names;
    }
    // Throws when no entry has the name, so a missing room ends the test with that name and no
    // reference to a wrong entry is returned.
    RoomEntry& Entry(const std::string& name) const {
        for (const auto& entry : dialog->Entries())
            if (entry->Name() == name) return *entry;
        throw std::out_of_range(name);
    }
    RoomsDialog* dialog = nullptr;
};

TEST(RoomsDialog, WithoutAVisibleRoomOfTheChosenGameTheListIsEmptyAndSaysSo) {
    LocalRoomServer server;
    CorePlayer other(server, "other");
    // One room fails on the game alone and the next on visibility alone, so each reason for
    // leaving a room out is covered.
    other.Create("Sevens", LobbyRoom(GameName::Sdm, 0, 4));
    CorePlayer hidden(server, "hidden");
    hidden.Create("Private", LobbyRoom(GameName::Cre, 0, 4, false));
    ListScene scene(server);
    EXPECT_TRUE(scene.dialog->Entries().empty());
    EXPECT_TRUE(scene.dialog->NoRoomsText.ActiveSelf());
    EXPECT_EQ(scene.dialog->NoRoomsText.Value(), "Currently there are no public rooms.");
    EXPECT_EQ(scene.dialog->FilterCaption.Value(), "Only my number of players and speed");
    EXPECT_TRUE(scene.dialog->EntriesParent.Children().empty());

    // This room appears while the list is already open, so only an update from the server can
    // bring it in.
    CorePlayer host(server, "host");
    host.Create("New", LobbyRoom(GameName::Cre, 0, 2));
    scene.Run(0.1);
    EXPECT_EQ(scene.Listed(), std::vector<std::string>{"New"}) << "a room list change rebuilds the list";
    EXPECT_FALSE(scene.dialog->NoRoomsText.ActiveSelf());
}

TEST(RoomsDialog, TheFilterKeepsOnlyRoomsOfTheLobbysSizeAndSpeedAndIsRemembered) {
    LocalRoomServer server;
    CorePlayer a(server, "a");
    a.Create("FourNormal", LobbyRoom(GameName::Cre, 0, 4));
    CorePlayer b(server, "b");
    b.Create("FourFast", LobbyRoom(GameName::Cre, 1, 4));
    CorePlayer c(server, "c");
    c.Create("TwoNormal", LobbyRoom(GameName::Cre, 0, 2));
    CorePlayer d(server, "d");
    d.Create("Remi", LobbyRoom(GameName::Rem, 0, 4));
    {
        ListScene scene(server);
        EXPECT_FALSE(scene.dialog->FilterToggle.IsOn());
        // Creation order was FourNormal, FourFast, TwoNormal, and the list is the reverse. Remi is
        // newer still but belongs to another game.
        EXPECT_EQ(scene.Listed(), (std::vector<std::string>{"TwoNormal", "FourFast", "FourNormal"}))
            << "the newest room first";
        scene.dialog->FilterToggle.Click();
        // TwoNormal drops out for its size and FourFast for its speed, as the lobby stands at four
        // players and normal speed.
        EXPECT_EQ(scene.Listed(), std::vector<std::string>{"FourNormal"});
        // The fallback of -1 tells a value that was never saved from a saved 0.
        EXPECT_EQ(Preferences::GetInt("filterRooms", -1), 1);
        scene.lobby->FastSpeedToggle.Click();
        scene.dialog->Close();
        scene.dialog->Show();
        EXPECT_EQ(scene.Listed(), std::vector<std::string>{"FourFast"})
            << "showing the list again rebuilds it";
        scene.lobby->Choice(GameName::Rem).Toggle.Click();
        scene.lobby->FastSpeedToggle.Click();
        scene.dialog->FilterToggle.Click();
        scene.Run(0.1);  // the service lists the rooms of the game the list now names
        EXPECT_EQ(scene.Listed(), std::vector<std::string>{"Remi"});
        EXPECT_EQ(Preferences::GetInt("filterRooms", -1), 0);
    }
    // The first scene left 0 in the preferences, so the toggle can be on here only because the 1
    // written by the callback was read at start.
    ListScene restarted(server, [] { Preferences::SetInt("filterRooms", 1); });
    EXPECT_TRUE(restarted.dialog->FilterToggle.IsOn());
    EXPECT_EQ(restarted.Listed(), std::vector<std::string>{"FourNormal"});
}

TEST(RoomsDialog, AnEntryShowsThePlayersTheMaximumAndTheFlagsOfSeatsThatHaveOne) {
    LocalRoomServer server;
    CorePlayer host(server, "host");
    host.Create("Mixed", LobbyRoom(GameName::Cre, 0, 4));
    CorePlayer guest(server, "guest");
    guest.Join("Mixed");
    // Seat 1 is a computer player (no flag), seat 2 names a flag the catalogue lacks.
    host.Send(SetRoomPropertiesRequest{
        {{"player0-Country", "Iceland"}, {"player2-Country", "Atlantis"}, {"player3-Country", "Japan"}}, {}});
    ListScene scene(server);
    ASSERT_EQ(scene.Listed(), std::vector<std::string>{"Mixed"});
    RoomEntry& entry = scene.Entry("Mixed");
    EXPECT_TRUE(entry.ActiveSelf());
    EXPECT_EQ(entry.Parent(), &scene.dialog->EntriesParent);
    // Host and guest make two of four; the country properties of three seats do not raise the
    // count.
    EXPECT_EQ(entry.Status.Value(), "(2/4)");
    EXPECT_EQ(entry.Speed.Value(), "Slow");
    EXPECT_EQ(entry.JoinText.Value(), "Join");
    // Images are filled in seat order, not indexed by seat. Seat 0 takes image 0, seat 1 has no
    // country and takes none, seat 2 uses up image 1 though its flag is unknown, and seat 3 lands
    // in image 2. Image 3 is left over.
    EXPECT_TRUE(entry.Countries[0].ActiveSelf());
    EXPECT_EQ(entry.Countries[0].Sprite(), "Iceland");
    EXPECT_FALSE(entry.Countries[1].ActiveSelf()) << "the unknown flag leaves its image hidden";
    EXPECT_TRUE(entry.Countries[2].ActiveSelf());
    EXPECT_EQ(entry.Countries[2].Sprite(), "Japan");
    EXPECT_FALSE(entry.Countries[3].ActiveSelf());
    EXPECT_FALSE(scene.dialog->EntryTemplate.ActiveSelf());
}

TEST(RoomsDialog, AnEntryShowsTheLevelOfTheRoomsComputerPlayersClassicWhenTheRoomNamesNone) {
    LocalRoomServer server;
    const std::vector<std::pair<const char*, std::optional<std::string>>> rooms{
        {"Strong", "strong"}, {"Classic", "classic"}, {"Older", std::nullopt}, {"Newer", "grandmaster"}};
    // Keeps every host alive past its pass of the loop, until the entries have been read.
    std::vector<std::unique_ptr<CorePlayer>> hosts;
    for (const auto& [name, level] : rooms) {
        RoomOptions options = LobbyRoom(GameName::Cre, 0, 4);
        // Older leaves the property out altogether, while Newer sends a value the dialog does not
        // know; both must fall back to Classic.
        if (level) {
            options.initialProperties.Set(Lobby::PropLevel, *level);
            options.lobbyProperties.push_back(Lobby::PropLevel);
        }
        hosts.push_back(std::make_unique<CorePlayer>(server, name));
        hosts.back()->Create(name, options);
    }
    ListScene scene(server);
    EXPECT_EQ(scene.Entry("Strong").Level.Value(), "Strong");
    EXPECT_EQ(scene.Entry("Classic").Level.Value(), "Classic");
    EXPECT_EQ(scene.Entry("Older").Level.Value(), "Classic");
    EXPECT_EQ(scene.Entry("Newer").Level.Value(), "Classic");
}

TEST(RoomsDialog, TheJoinButtonTakesThePlayerIntoThatRoomAndTheListCloses) {
    LocalRoomServer server;
    CorePlayer first(server, "first");
    first.Create("First", LobbyRoom(GameName::Cre, 0, 4));
    CorePlayer second(server, "second");
    // With two rooms listed, joining Second shows that the button acts on its own entry and not
    // simply on whichever room is there.
    second.Create("Second", LobbyRoom(GameName::Cre, 0, 4));
    ListScene scene(server);
    ASSERT_EQ(scene.Listed().size(), 2u);
    ASSERT_TRUE(scene.dialog->ActiveSelf());
    scene.Entry("Second").Join.Click();
    scene.Run(0.1);
    ASSERT_TRUE(scene.Service().InRoom());
    EXPECT_EQ(scene.Service().CurrentRoom().name, "Second");
    EXPECT_TRUE(scene.InRoomScreen());
    EXPECT_FALSE(scene.dialog->ActiveSelf()) << "the table comes up without the list over it";
}

}  // namespace
}  // namespace cardroom
