#include "UI/SuitDialog.h"

#include <limits>

namespace cardroom {

SuitDialog::SuitDialog() : Singleton("SuitDialog") {
    for (CardSuit suit : AllSuits) ButtonOf(suit).SetParent(this);
    SetActive(false);
}

Button& SuitDialog::ButtonOf(CardSuit suit) {
    switch (suit) {
        case CardSuit::Club:
            return ClubButton;
        case CardSuit::Diamond:
            return DiamondButton;
        case CardSuit::Heart:
            return HeartButton;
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
        button.OnClick.DisconnectAll();
        button.OnClick.Connect([this, suit, onChosen] {
            Hide();
            if (onChosen) onChosen(suit);
        });
    }
    SetSiblingIndex(std::numeric_limits<int>::max());
    SetActive(true);
}

}  // namespace cardroom
