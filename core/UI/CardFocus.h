#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "Platform/Elements.h"
#include "Platform/FrameTask.h"

namespace cardroom {

class Card;
class CardStack;

// Keyboard play at the table. The arrows move a focus over the cards a player reaches, the own hand first and
// then the board (up and down change the row, left and right the card); Select (Space) chooses the focused
// card and Play (Enter) plays. Everything goes through the card affordances the pointer uses: choosing a
// board card clicks it (a Tablanet selection); choosing a hand card holds it as a pointer that picks it up
// would (Tablanet shows its captures), and playing clicks the chosen hand card, or the focused card when
// none is chosen. The view draws a frame round the focused card, named by FocusText, and marks the chosen
// one, named by ChosenText.
class CardFocus : public SceneObject {
public:
    // The rows the focus moves over, the own hand first; empty while no game runs.
    using Rows = std::function<std::vector<CardStack*>()>;

    explicit CardFocus(Rows rows);
    ~CardFocus() override;

    // The focused card's name ("2-12"), or empty.
    Text FocusText{"CardFocusText"};
    // The chosen hand card's name, or empty.
    Text ChosenText{"CardChosenText"};

    Card* Focused() const { return _focused; }
    Card* Chosen() const { return _chosen; }

private:
    FrameTask WatchKeys();
    // The cards of each row that the focus may reach: every own hand card, the board's cards that take a
    // click.
    std::vector<std::vector<Card*>> Reachable() const;
    void Move(int rows, int cards);
    void Choose();
    void Play();
    void SetChosen(Card* card);
    void Show();

    Rows _rows;
    Signal<bool>::Connection _shown = 0;
    Card* _focused = nullptr;
    Card* _chosen = nullptr;
};

}  // namespace cardroom
