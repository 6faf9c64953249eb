/*
 * Checks the staged tables that Demo builds as room properties for four games. One test compares
 * the stack sizes and makes sure that no card lies in two places or comes from outside the game's
 * deck. The other follows one particular card, which is staged first in a hidden hand unless the
 * board already shows it.
 */
#include <gtest/gtest.h>

#include <set>

#include "Catalogue/Demo.h"
#include "Catalogue/GameCatalogue.h"
#include "Core/Player.h"
#include "TestDevice.h"

namespace cardroom {
namespace {

const char* const Stacks[] = {"Board", "Hand0", "Hand1", "Hand2", "Hand3", "Pile0", "Pile1", "Deck"};

// A stack without a property counts as empty, so games that lack some of the stacks can share the
// checks.
std::size_t Count(const PropertyTable& props, const char* stack) {
    auto cards = props.GetStringArray(stack);
    return cards ? cards->size() : 0;
}

TEST(DemoTest, EveryStagedTableHoldsEachCardOfItsGameOnceWithTheStagedStacks) {
    test::TestDevice device;
    // The third hand and the piles have no column here; their cards are still covered by the check
    // for duplicates below.
    const struct {
        GameName game;
        std::size_t board, hand0, hand1, hand3, deck;
    } cases[] = {
        {GameName::Tbl, 4, 4, 5, 5, 24},
        {GameName::Sdm, 4, 3, 3, 3, 4},
        // Fifty-four cards are staged on a deck of fifty-two: the deck, filled last, has two fewer.
        {GameName::Cre, 4, 5, 4, 6, 29},
        {GameName::Mau, 4, 5, 4, 6, 29},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.game));
        const PropertyTable props = Demo::StagedProperties(c.game);
        EXPECT_EQ(Count(props, "Board"), c.board);
        EXPECT_EQ(Count(props, "Hand0"), c.hand0);
        EXPECT_EQ(Count(props, "Hand1"), c.hand1);
        EXPECT_EQ(Count(props, "Hand3"), c.hand3);
        EXPECT_EQ(Count(props, "Deck"), c.deck);
        // A multiset keeps repeated cards, so a card staged twice shows up with a count of 2; a
        // plain set would hide it.
        std::multiset<std::string> cards;
        for (const char* stack : Stacks)
            if (auto held = props.GetStringArray(stack)) cards.insert(held->begin(), held->end());
        const StringArray deck = GetSerializedDeck(c.game);
        for (const std::string& card : cards) {
            EXPECT_EQ(cards.count(card), 1u) << card;
            EXPECT_NE(std::find(deck.begin(), deck.end(), card), deck.end()) << card << " is not in the game";
        }
        EXPECT_EQ(props.GetString(Player::PropId(0)), "1") << "seat 0 is this device's";
        EXPECT_EQ(props.GetInt(Player::PropPoints(1)), 87);
        EXPECT_EQ(props.GetStringArray(Player::PropGifts(3)), (StringArray{"300_hamburger", "50_cup_straw"}));
    }
}

TEST(DemoTest, TheInsignificantCardGoesFirstIntoTheFaceDownStacksUnlessTheTableShowsIt) {
    test::TestDevice device;
    const std::string twoOfSpades = CardReference::Serialize(Demo::InsignificantCard);
    // Seat 1 is not this device's seat, so its hand lies face down here and takes the card first.
    EXPECT_EQ(Demo::StagedProperties(GameName::Cre).GetStringArray("Hand1")->front(), twoOfSpades);
    // Tablanet's board shows it; Sevens plays without the twos.
    EXPECT_NE(Demo::StagedProperties(GameName::Tbl).GetStringArray("Hand1")->front(), twoOfSpades);
    // The card stands on the board and can be staged only once, so the hand has to begin with
    // another one.
    EXPECT_EQ(Demo::StagedProperties(GameName::Tbl).GetStringArray("Board")->front(), twoOfSpades);
}

}  // namespace
}  // namespace cardroom
