// The room's game log, told on a device from the room changes it receives.
#include "Games/GameLog.h"

#include <gtest/gtest.h>

#include "Catalogue/GameCatalogue.h"
#include "Core/Player.h"
#include "Localization/Translate.h"
#include "RoomService/RoomService.h"
#include "TestDevice.h"

namespace cardroom::test {
namespace {

// An offline Tablanet room on this device, Emma in seat 0 and Luka, a computer player, in seat 1, with the
// log listening from before the room is made.
class GameLogTest : public ::testing::Test {
protected:
    // The first state goes into the options, so the log receives seats, names and board together
    // with the new room. The checks are EXPECT because a fatal assertion cannot be used in a
    // constructor.
    GameLogTest() {
        room.SetOfflineMode(true);
        RoomOptions options;
        options.maxPlayers = 2;
        options.initialProperties = Tablanet::Props::Get();
        // The log hands this number to its narrator function, which finds the catalogue entry by
        // it.
        options.initialProperties.Set("game", static_cast<std::int32_t>(GameName::Tbl));
        options.initialProperties.Set("Board", StringArray{"0-1", "1-2", "3-9"});
        options.initialProperties.Set("state", static_cast<std::int32_t>(Tablanet::State::Play));
        for (auto [seat, id, name] : {std::tuple{0, "device", "Emma"}, std::tuple{1, "-1", "Luka"}}) {
            options.initialProperties.Set(Player::PropId(seat), std::string(id));
            options.initialProperties.Set(Player::PropName(seat), std::string(name));
        }
        EXPECT_TRUE(room.CreateRoom(std::nullopt, std::move(options)));
        device.context.Advance(1.0 / 60);
    }
    // Each change gets a frame of its own, so the log meets the states one after another instead
    // of two merged into one.
    void Write(PropertyTable changed) {
        room.SetRoomProperties(std::move(changed));
        device.context.Advance(1.0 / 60);
    }
    // Plays a capture as two writes: Taken names the seat, the card played and the cards taken,
    // then Play carries the board that is left. An empty left makes the told line end in "tabla!".
    void Capture(std::int32_t seat, const char* hand, StringArray board, StringArray left) {
        Write({{"state", static_cast<int>(Tablanet::State::Taken)},
               {"current", seat},
               {"handCard", std::string(hand)},
               {"boardCards", std::move(board)}});
        Write({{"state", static_cast<int>(Tablanet::State::Play)}, {"Board", std::move(left)}});
    }

    // Member order matters: the room is looked up through the device, and the log is built last
    // but still before the constructor body makes the room. Destruction runs the other way, log
    // first.
    TestDevice device;
    RoomService& room = RoomService::Of(device.context);
    // The result of FindGame is dereferenced at once, so the room's game has to be one that the
    // catalogue holds.
    GameLog log{[](std::int32_t game) { return FindGame(static_cast<GameName>(game))->MakeNarrator(); }};
};

TEST_F(GameLogTest, TellsEachMoveAsALineAndTheLastCaptureInItsOwnView) {
    // Cards are written as suit and rank, both counted from zero, with rank 0 as the two: "2-5" is
    // 7♥, "0-1" is 3♣ and "1-2" is 4♦.
    Capture(0, "2-5", {"0-1", "1-2"}, {"3-9"});
    Write({{"state", static_cast<int>(Tablanet::State::Given)},
           {"current", 1},
           {"handCard", std::string("1-0")}});
    Write({{"state", static_cast<int>(Tablanet::State::Play)}, {"Board", StringArray{"3-9", "1-0"}}});
    // Lines are joined oldest first. The return to Play after each move adds no line of its own.
    EXPECT_EQ(log.LogText.Value(), "Emma captured 3♣ 4♦ with 7♥\nLuka laid 2♦ on the table");
    EXPECT_EQ(log.LastMoveText.Value(), "Emma captured 3♣ 4♦ with 7♥") << "a give is no capture";

    // Luka's ace "3-12" takes both cards that were left, J♠ and 2♦, so the board is empty.
    Capture(1, "3-12", {"3-9", "1-0"}, {});
    EXPECT_EQ(log.LastMoveText.Value(), "Luka captured J♠ 2♦ with A♠: tabla!");
}

TEST_F(GameLogTest, SpeaksTheChosenLanguageAgainOnceItChanges) {
    Capture(0, "2-5", {"0-1", "1-2"}, {"3-9"});
    // No move is written and no frame passes before the check, so the change of language itself
    // has to retell the moves already in the log.
    Translate::LoadLanguage(Language::SerboCroatian);
    EXPECT_EQ(log.LogText.Value(), "Emma: 7♥ nosi 3♣ 4♦");
    Translate::LoadLanguage(Language::English);
    EXPECT_EQ(log.LastMoveText.Value(), "Emma captured 3♣ 4♦ with 7♥");
}

TEST_F(GameLogTest, KeepsOnlyTheLatestLinesAndForgetsTheRoomOnLeaving) {
    // Five moves more than the log keeps, with the card alternating between 2♣ for odd i and 4♣
    // for even i.
    for (std::size_t i = 0; i < GameLog::KeptLines + 5; ++i) {
        Write({{"state", static_cast<int>(Tablanet::State::Given)},
               {"current", 0},
               {"handCard", std::string(i % 2 ? "0-0" : "0-2")}});
        Write({{"state", static_cast<int>(Tablanet::State::Play)}});
    }
    EXPECT_EQ(log.Lines().size(), GameLog::KeptLines);
    // The last i is KeptLines + 4, which is even just when KeptLines is. An odd KeptLines would
    // make the last line tell of 2♣ instead.
    EXPECT_EQ(log.Lines().back(), "Emma laid 4♣ on the table");
    EXPECT_TRUE(log.LogButton.ActiveSelf());
    log.LogButton.Click();
    EXPECT_TRUE(log.LogPanel.ActiveSelf());

    // The lines and the last move belong to the room, so one frame after leaving both are empty.
    room.LeaveRoom();
    device.context.Advance(1.0 / 60);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(log.LastMoveText.Value(), "");
}

}  // namespace
}  // namespace cardroom::test
