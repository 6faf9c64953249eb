/*
 * Joins a card's phrases for the screen reader; the face-down check comes first, so a hidden
 * card's name and playable suffix are not even looked up.
 */
#include "Cards/CardSpeech.h"

#include "Cards/Card.h"
#include "Cards/Clickable.h"
#include "Localization/TablePhrases.h"

namespace cardroom {

std::string SpokenCardName(const Card& card, Language language) {
    if (!card.IsShown()) return Phrase(TablePhrase::FaceDown, language);
    std::string name = CardName(static_cast<int>(card.Suit()), static_cast<int>(card.Rank()), language);
    if (card.GetBehaviour<Clickable>()) name += ", " + Phrase(TablePhrase::Playable, language);
    return name;
}

}  // namespace cardroom
