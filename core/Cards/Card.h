#pragma once

#include <string>

#include "Cards/CardId.h"
#include "Platform/Scene.h"

namespace cardroom {

// One card object on the table. Its identity lives only in its name, the card reference: on activation the
// card reads Suit and Rank back from it.
// A name that is not a card reference raises BadCardReference when the card is made or activated.
class Card : public SceneObject {
public:
    explicit Card(std::string cardRef) : SceneObject(std::move(cardRef)) { OnActivated(); }

    static std::string Serialize(CardSuit suit, CardRank rank) {
        return CardReference::Serialize(suit, rank);
    }

    CardSuit Suit() const { return _id.Suit; }
    CardRank Rank() const { return _id.Rank; }
    CardId Id() const { return _id; }
    // The element of the face pictures this card shows.
    int FaceIndex() const { return CardReference::FaceIndex(_id.Suit, _id.Rank); }

protected:
    void OnActivated() override { _id = CardReference::Parse(Name()); }

private:
    CardId _id;
};

}  // namespace cardroom
