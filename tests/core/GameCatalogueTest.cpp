/*
 * Walks the game catalogue and checks that a game, a code and a name each identify one entry, that
 * a lookup by game or by code leads back to that same entry, and that each entry can supply what a
 * new room needs. The last test follows that path for each entry, from the serialized deck through
 * the first room properties to a controller. The tests share no state of their own.
 */
#include "Catalogue/GameCatalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "TestDevice.h"
#include "UI/SharedDialogs.h"

namespace cardroom {
namespace {

TEST(GameCatalogue, GamesCodesAndNamesAreEachTakenOnce) {
    std::set<GameName> games;
    std::set<std::string_view> codes, names;
    for (const GameEntry& entry : GameCatalogue) {
        // The second part of what insert returns is false for a value already in the set, so a
        // repeat fails here and the message gives the code of the later entry.
        EXPECT_TRUE(games.insert(entry.Game).second) << entry.Code;
        EXPECT_TRUE(codes.insert(entry.Code).second) << entry.Code;
        EXPECT_TRUE(names.insert(entry.Name).second) << entry.Code;
        EXPECT_NE(entry.Game, GameName::All) << entry.Code;
    }
}

TEST(GameCatalogue, CodesAndGamesFindTheirEntryAndNothingElseDoes) {
    for (const GameEntry& entry : GameCatalogue) {
        // Addresses are compared, so the lookup has to point into the catalogue itself; an equal
        // copy would fail.
        EXPECT_EQ(FindGame(entry.Game), &entry);
        EXPECT_EQ(FindGame(entry.Code), &entry);
        EXPECT_EQ(ParseGameCode(entry.Code), entry.Game);
        EXPECT_EQ(GameCode(entry.Game), entry.Code);
    }
    // Codes match exactly: a capital, a trailing space or a longer word that begins with a code
    // finds nothing.
    for (std::string_view code : {"", "all", "SDM", "sdm ", "remi"}) {
        EXPECT_EQ(FindGame(code), nullptr) << code;
        EXPECT_FALSE(ParseGameCode(code)) << code;
    }
    EXPECT_EQ(FindGame(GameName::All), nullptr);
    // The two directions differ for All: it has a code to print, yet parsing that code is refused
    // above.
    EXPECT_EQ(GameCode(GameName::All), "all");
    EXPECT_TRUE(GetSerializedDeck(GameName::All).empty());
    EXPECT_EQ(GameCodeList(), "sdm, tbl, mau, cre or rem");
}

TEST(GameCatalogue, KeysAndTableNamesFollowTheCodeAndTheName) {
    const GameEntry& sevens = *FindGame(GameName::Sdm);
    EXPECT_EQ(GameKey(sevens), "Sdm");
    EXPECT_EQ(TableName(sevens), "SevensTable");
    EXPECT_EQ(GameKey(*FindGame(GameName::Cre)), "Cre");
    EXPECT_EQ(TableName(*FindGame(GameName::Cre)), "CrazyEightsTable");
}

// A new room of the game starts from the catalogue's deck at step 0, and the controller that plays it is made
// inactive, with its deck stack, on the current device.
TEST(GameCatalogue, EachGameStartsFromItsOwnDeckAndMakesAController) {
    for (const GameEntry& entry : GameCatalogue) {
        SCOPED_TRACE(entry.Code);
        const StringArray deck = entry.SerializedDeck();
        EXPECT_FALSE(deck.empty());
        EXPECT_EQ(GetSerializedDeck(entry.Game), deck);
        const PropertyTable props = entry.InitialProperties();
        EXPECT_EQ(props.GetStringArray("Deck"), deck);
        EXPECT_EQ(props.GetInt("step"), 0);
        // Declared before the controller, so it is destroyed after it, and made afresh for each
        // entry.
        test::TestDevice device("catalogue", 1);
        SharedDialogs::RegisterDefaultTemplates();
        const std::unique_ptr<GameBase> controller = entry.MakeController();
        // The lines below dereference the pointer, so a null one ends the test here.
        ASSERT_NE(controller, nullptr);
        EXPECT_FALSE(controller->ActiveSelf()) << "a controller waits for its room to fill";
        ASSERT_NE(controller->Deck, nullptr);
    }
}

}  // namespace
}  // namespace cardroom
