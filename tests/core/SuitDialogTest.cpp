/*
 * Drives SuitDialog through its whole cycle: Ask shows it with a listener, a button or key gives
 * the suit to that listener, and the dialog hides again. Hide ends a question without an answer.
 * The tests also hold the lookups by suit against the dialog's own buttons and pictures.
 */
#include "UI/SuitDialog.h"

#include <gtest/gtest.h>

#include <optional>

#include "Core/Sprites.h"
#include "Platform/Input.h"
#include "TestDevice.h"

namespace cardroom {
namespace {

TEST(SuitDialog, AGameAsksInFrontAndHearsOnlyItsOwnAnswer) {
    test::TestDevice device;
    SceneObject table("Table");
    SuitDialog dialog;
    dialog.SetParent(&table);
    SceneObject card("Card");
    // Added after the dialog, so the card is the table's last child until Ask moves the dialog
    // behind it in the list, which is the front on screen.
    card.SetParent(&table);
    EXPECT_FALSE(dialog.ActiveSelf());

    std::optional<CardSuit> earlier;
    dialog.Ask([&](CardSuit suit) { earlier = suit; });
    // Drops the first question unanswered; the click below must reach the second listener alone.
    dialog.Hide();
    std::optional<CardSuit> answer;
    dialog.Ask([&](CardSuit suit) { answer = suit; });
    EXPECT_TRUE(dialog.ActiveSelf());
    EXPECT_EQ(table.Children().back(), &dialog) << "shown in front of the table";

    dialog.HeartButton.Click();
    EXPECT_EQ(answer, CardSuit::Heart);
    EXPECT_FALSE(earlier) << "the earlier question's listener is gone";
    EXPECT_FALSE(dialog.ActiveSelf());
}

TEST(SuitDialog, TheKeysOneToFourAnswerWithTheSuitsInTheOrderThePanelShows) {
    test::TestDevice device;
    SuitDialog dialog;
    const std::vector<std::pair<Key, CardSuit>> keys{{Key::Choice1, CardSuit::Spade},
                                                     {Key::Choice2, CardSuit::Heart},
                                                     {Key::Choice3, CardSuit::Diamond},
                                                     {Key::Choice4, CardSuit::Club}};
    for (const auto& [key, suit] : keys) {
        // Fresh for each key, so that an answer from the pass before cannot pass for this one.
        std::optional<CardSuit> answer;
        dialog.Ask([&](CardSuit chosen) { answer = chosen; });
        device.context.Advance(1.0 / 60);
        Input::Press(key);
        // The answer is looked at only after this further frame, so the key has had one to be
        // handled in.
        device.context.Advance(1.0 / 60);
        EXPECT_EQ(answer, suit);
        EXPECT_FALSE(dialog.ActiveSelf());
    }
    EXPECT_EQ(dialog.NameOf(CardSuit::Heart), "Hearts");
    // Hidden, it hears no key.
    std::optional<CardSuit> late;
    dialog.Ask([&](CardSuit chosen) { late = chosen; });
    dialog.Hide();
    Input::Press(Key::Choice1);
    device.context.Advance(1.0 / 60);
    EXPECT_FALSE(late);
}

TEST(SuitDialog, EachSuitHasItsButtonAndItsPicture) {
    test::TestDevice device;
    SuitDialog dialog;
    // Holds the addresses of the dialog's own members, so the lookup must return the very same
    // button, not one that merely looks alike.
    const std::vector<std::tuple<CardSuit, Button*, std::string*>> suits{
        {CardSuit::Club, &dialog.ClubButton, &dialog.ClubSprite},
        {CardSuit::Diamond, &dialog.DiamondButton, &dialog.DiamondSprite},
        {CardSuit::Heart, &dialog.HeartButton, &dialog.HeartSprite},
        {CardSuit::Spade, &dialog.SpadeButton, &dialog.SpadeSprite}};
    for (const auto& [suit, button, sprite] : suits) {
        EXPECT_EQ(&dialog.ButtonOf(suit), button);
        EXPECT_EQ(dialog.SpriteOf(suit), *sprite);
        // The app draws the catalogue's pictures.
        EXPECT_EQ(*sprite, Sprites::GetSuit(suit).Name);
        std::optional<CardSuit> answer;
        // Asked anew for each suit, since an answer closes the dialog. Clicking then proves that
        // the button is wired to its suit, which the lookups alone do not.
        dialog.Ask([&](CardSuit s) { answer = s; });
        button->Click();
        EXPECT_EQ(answer, suit);
    }
}

}  // namespace
}  // namespace cardroom
