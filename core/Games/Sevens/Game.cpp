/*
 * Wires the stacks, captions and button into the scene and hands the deck, board and piles to the
 * base class, then serves the states as factory and helper. CreateState turns a state number into
 * a state object and passes on the seed or card reference found in the changed properties.
 * Questions about the round are put to Rules as card identities, and a winning position is turned
 * back into a seat counted from FirstPlayer.
 */
#include "Games/Sevens/Game.h"

#include <stdexcept>
#include <string>

#include "Cards/Card.h"
#include "Core/GameRoom.h"
#include "Core/Player.h"
#include "Games/Sevens/States/GameEnd.h"
#include "Games/Sevens/States/GameStart.h"
#include "Games/Sevens/States/Play.h"
#include "Games/Sevens/States/PlayOrSurrend.h"
#include "Games/Sevens/States/Played.h"
#include "Games/Sevens/States/RoundEnd.h"
#include "Games/Sevens/States/RoundStart.h"
#include "Games/Sevens/States/Shuffle.h"
#include "Games/Sevens/States/Surrended.h"

namespace cardroom::Sevens {

Game::Game() : TeamGameBase("Sevens") {
    for (SceneObject* child :
         std::initializer_list<SceneObject*>{&DeckStack, &BoardStack, &FirstPileStack, &SecondPileStack,
                                             &HandTemplate, &Timer, &AltActionButton})
        child->SetParent(this);
    AltActionSymbol.SetParent(&AltActionButton);
    AltActionCaption.SetParent(&AltActionButton);
    AltActionSymbol.SetText("\u2690");
    FirstPileText.SetParent(&FirstPileStack);
    SecondPileText.SetParent(&SecondPileStack);
    FirstPileStack.Text = &FirstPileText;
    SecondPileStack.Text = &SecondPileText;
    BoardStack.AreCardsShown = true;
    // The template stays hidden because only its transform is used, by CopyHandTemplate.
    HandTemplate.SetActive(false);
    AltActionButton.SetActive(false);
    Deck = &DeckStack;
    Board = &BoardStack;
    SetPiles(FirstPileStack, SecondPileStack);
}

Game::~Game() = default;

std::vector<CardId> Game::Ids(const std::vector<Card*>& cards) {
    std::vector<CardId> ids;
    ids.reserve(cards.size());
    for (const Card* card : cards) ids.push_back(card->Id());
    return ids;
}

bool Game::IsValuableCard(const Card& card) {
    return Rules::IsValuableCard(card.Id());
}

bool Game::IsContinuationCard(const Card& card) const {
    // The first card sets the round's rank, and front() on an empty list would be undefined.
    if (Board->Cards.empty()) throw std::logic_error("no round has begun");
    return Rules::IsContinuationCard(card.Id(), Board->Cards.front()->Rank());
}

// The winner's position on the board is counted in seats from the leader and wraps round the
// table. With four players, a leader at seat 3 and index 2, (3 + 2) % 4 gives seat 1; index 6 in a
// longer round gives the same seat. At least one player must be seated, or the remainder divides
// by zero.
Player* Game::GetRoundWinner() const {
    const std::size_t index = Rules::RoundWinnerIndex(Ids(Board->Cards));
    const std::size_t players = Table().Players().size();
    return PlayerAt(
        static_cast<std::int32_t>((static_cast<std::size_t>(FirstPlayer->Seat) + index) % players));
}

std::string_view Game::StateName(std::int32_t value) const {
    if (value < 0 || value >= StateCount)
        throw std::out_of_range("Sevens has no state " + std::to_string(value));
    return Sevens::StateName(value);
}

// A Shuffle without a seed in the changed properties uses 0.
std::unique_ptr<GameState> Game::CreateState(std::int32_t value, const PropertyTable& changed) {
    switch (static_cast<State>(value)) {
        case State::GameStart:
            return std::make_unique<GameStart>(*this);
        case State::Shuffle:
            return std::make_unique<Shuffle>(*this, changed.GetInt(PropSeed).value_or(0));
        case State::RoundStart:
            return std::make_unique<RoundStart>(*this);
        case State::Play:
            return std::make_unique<Play>(*this);
        case State::Played:
            return std::make_unique<Played>(*this, CardRefOf(changed, PropDropCard));
        case State::PlayOrSurrend:
            return std::make_unique<PlayOrSurrend>(*this);
        case State::Surrended:
            return std::make_unique<Surrended>(*this);
        case State::RoundEnd:
            return std::make_unique<RoundEnd>(*this);
        case State::GameEnd:
            return std::make_unique<GameEnd>(*this);
    }
    // Reached only by a number that names no state, since each case above returns.
    throw std::out_of_range("Sevens has no state " + std::to_string(value));
}

// The new stack takes the template's placement but none of its cards, and the caller owns it.
std::unique_ptr<CardStack> Game::CopyHandTemplate() {
    auto hand = std::make_unique<CardStack>();
    hand->SetTransform(HandTemplate.Transform());
    return hand;
}

void Game::HideControls() {
    Timer.Reset();
    AltActionButton.SetActive(false);
    // Handlers are dropped as well as the button hidden, so that none stays connected when the
    // button is shown again.
    AltActionButton.OnClick.DisconnectAll();
}

}  // namespace cardroom::Sevens
