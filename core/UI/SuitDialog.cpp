/*
 * Asks the player for a suit by button or key and supplies each suit's name and picture. Ask wires
 * the buttons to one callback and starts WatchChoiceKeys, which answers by clicking a button, so
 * both ways end in the same listener. The names are indexed by the suit's numeric value,
 * independent of the order of the keys.
 */
#include "UI/SuitDialog.h"

#include <limits>

#include "Localization/TablePhrases.h"
#include "Localization/Translate.h"
#include "Platform/Frames.h"
#include "Platform/Input.h"

namespace cardroom {

SuitDialog::SuitDialog() : Singleton("SuitDialog") {
    for (CardSuit suit : AllSuits) {
        ButtonOf(suit).SetParent(this);
        _names[static_cast<std::size_t>(suit)].SetParent(&ButtonOf(suit));
    }
    SetActive(false);
    Translate::RegisterListener(this);
    UpdateTranslation();
}

SuitDialog::~SuitDialog() {
    Translate::UnregisterListener(this);
}

const std::string& SuitDialog::NameOf(CardSuit suit) const {
    return _names[static_cast<std::size_t>(suit)].Value();
}

void SuitDialog::UpdateTranslation() {
    for (CardSuit suit : AllSuits)
        _names[static_cast<std::size_t>(suit)].SetText(
            SuitName(static_cast<int>(suit), Translate::CurrentLanguage()));
}

Button& SuitDialog::ButtonOf(CardSuit suit) {
    switch (suit) {
        case CardSuit::Club:
            return ClubButton;
        case CardSuit::Diamond:
            return DiamondButton;
        case CardSuit::Heart:
            return HeartButton;
        // Spade leaves the switch for the return below, which also gives every path a result.
        case CardSuit::Spade:
            break;
    }
    return SpadeButton;
}

const std::string& SuitDialog::SpriteOf(CardSuit suit) const {
    switch (suit) {
        case CardSuit::Club:
            return ClubSprite;
        case CardSuit::Diamond:
            return DiamondSprite;
        case CardSuit::Heart:
            return HeartSprite;
        case CardSuit::Spade:
            break;
    }
    return SpadeSprite;
}

void SuitDialog::Ask(std::function<void(CardSuit)> onChosen) {
    for (CardSuit suit : AllSuits) {
        Button& button = ButtonOf(suit);
        // Otherwise a click would also run the callbacks of earlier questions.
        button.OnClick.DisconnectAll();
        button.OnClick.Connect([this, suit, onChosen] {
            // Hidden first, so the callback already finds the panel closed; with an empty callback
            // a click only closes it.
            Hide();
            if (onChosen) onChosen(suit);
        });
    }
    SetSiblingIndex(std::numeric_limits<int>::max());
    SetActive(true);
    // Ends the key watcher of an earlier Ask, so one key press is not handled by two.
    StopTasks();
    StartTask(WatchChoiceKeys());
}

CardSuit SuitDialog::SuitOfChoice(int choice) {
    static constexpr CardSuit order[] = {CardSuit::Spade, CardSuit::Heart, CardSuit::Diamond, CardSuit::Club};
    // Choice 0 is Spade and 3 is Club; the remainder keeps the index in the table, so 5 gives
    // Heart.
    return order[static_cast<std::size_t>(choice) % 4];
}

FrameTask SuitDialog::WatchChoiceKeys() {
    static constexpr Key keys[] = {Key::Choice1, Key::Choice2, Key::Choice3, Key::Choice4};
    while (ActiveSelf()) {
        // Waiting before the first look keeps a key press that led to the question from answering
        // it too.
        co_await NextFrame();
        for (int choice = 0; choice < 4; ++choice) {
            if (!Input::GetKeyDown(keys[choice])) continue;
            Input::UseKeyDown(keys[choice]);
            ButtonOf(SuitOfChoice(choice)).Click();
            co_return;
        }
    }
}

}  // namespace cardroom
