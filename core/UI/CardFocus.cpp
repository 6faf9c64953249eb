#include "UI/CardFocus.h"

#include <algorithm>

#include "Cards/Card.h"
#include "Cards/CardStack.h"
#include "Cards/Clickable.h"
#include "Cards/Draggable.h"
#include "Cards/Pointer.h"
#include "Platform/Frames.h"
#include "Platform/Input.h"

namespace cardroom {

CardFocus::CardFocus(Rows rows) : SceneObject("CardFocus"), _rows(std::move(rows)) {
    FocusText.SetParent(this);
    ChosenText.SetParent(this);
    // The keys are watched while the room screen is shown.
    _shown = ActiveInHierarchyChanged.Connect([this](bool active) {
        StopTasks();
        _focused = _chosen = nullptr;
        Show();
        if (active) StartTask(WatchKeys());
    });
    if (ActiveInHierarchy()) StartTask(WatchKeys());
}

CardFocus::~CardFocus() {
    ActiveInHierarchyChanged.Disconnect(_shown);
}

FrameTask CardFocus::WatchKeys() {
    while (true) {
        co_await NextFrame();
        // A card that left the reachable rows (played, taken, the game over) loses the focus and the choice.
        const auto rows = Reachable();
        auto reachable = [&](const Card* card) {
            return card && std::ranges::any_of(
                               rows, [&](const auto& row) { return std::ranges::count(row, card) > 0; });
        };
        // (Only pointers compared: a card gone from every row may be gone altogether.) A chosen card that can
        // no longer be picked up (the turn is over) is no longer held either.
        if (!reachable(_chosen) || !_chosen->GetBehaviour<Draggable>()) _chosen = nullptr;
        if (!reachable(_focused)) _focused = nullptr;
        if (Input::GetKeyDown(Key::Left)) Move(0, -1);
        if (Input::GetKeyDown(Key::Right)) Move(0, 1);
        if (Input::GetKeyDown(Key::Up)) Move(1, 0);
        if (Input::GetKeyDown(Key::Down)) Move(-1, 0);
        if (Input::GetKeyDown(Key::Select)) Choose();
        if (Input::GetKeyDown(Key::Play)) Play();
        Show();
    }
}

std::vector<std::vector<Card*>> CardFocus::Reachable() const {
    std::vector<std::vector<Card*>> rows;
    const std::vector<CardStack*> stacks = _rows ? _rows() : std::vector<CardStack*>{};
    for (std::size_t i = 0; i < stacks.size(); ++i) {
        if (!stacks[i]) continue;
        std::vector<Card*> row;
        for (Card* card : stacks[i]->Cards)
            if (i == 0 || card->GetBehaviour<Clickable>()) row.push_back(card);
        if (!row.empty()) rows.push_back(std::move(row));
    }
    return rows;
}

void CardFocus::Move(int rows, int cards) {
    const auto all = Reachable();
    if (all.empty()) return;
    // Where the focus is now: its row and place, or the own hand's first card when it is nowhere.
    std::size_t row = 0;
    std::size_t at = 0;
    bool found = false;
    for (std::size_t r = 0; r < all.size() && !found; ++r)
        if (auto it = std::ranges::find(all[r], _focused); it != all[r].end()) {
            row = r;
            at = static_cast<std::size_t>(it - all[r].begin());
            found = true;
        }
    if (found) {
        const auto lastRow = static_cast<int>(all.size()) - 1;
        const int newRow = std::clamp(static_cast<int>(row) + rows, 0, lastRow);
        if (static_cast<std::size_t>(newRow) != row) at = at * all[newRow].size() / all[row].size();
        row = static_cast<std::size_t>(newRow);
        const auto lastCard = static_cast<int>(all[row].size()) - 1;
        at = static_cast<std::size_t>(std::clamp(static_cast<int>(at) + cards, 0, lastCard));
    }
    _focused = all[row][at];
}

void CardFocus::Choose() {
    if (!_focused) return Move(0, 0);
    const auto rows = Reachable();
    const bool inHand = !rows.empty() && std::ranges::count(rows.front(), _focused) > 0;
    if (!inHand) return Pointer::Click(*_focused);
    // A card the player may not play now (dimmed) cannot be picked up, so it is not held either.
    if (!_focused->GetBehaviour<Draggable>()) return;
    SetChosen(_chosen == _focused ? nullptr : _focused);
}

void CardFocus::Play() {
    Card* card = _chosen ? _chosen : _focused;
    if (!card) return;
    SetChosen(nullptr);
    Pointer::Click(*card);
}

void CardFocus::SetChosen(Card* card) {
    if (card == _chosen) return;
    // The choice holds the card as a pointer that picked it up would: the game shows what it could do.
    if (_chosen)
        if (auto* drag = _chosen->GetBehaviour<Draggable>(); drag && drag->OnDraggingCb)
            drag->OnDraggingCb(false);
    _chosen = card;
    if (_chosen)
        if (auto* drag = _chosen->GetBehaviour<Draggable>(); drag && drag->OnDraggingCb)
            drag->OnDraggingCb(true);
}

void CardFocus::Show() {
    FocusText.SetText(_focused ? _focused->Name() : "");
    ChosenText.SetText(_chosen ? _chosen->Name() : "");
}

}  // namespace cardroom
