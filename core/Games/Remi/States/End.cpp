/*
 * Closes a finished game in one coroutine: it scores the hands, picks the winners, returns every
 * card to the deck and writes the next game's Start. Awards and winners are worked out first,
 * because collecting empties the hands they are read from. A single property write carries the
 * emptied stacks, the cleared keys, the new state and the points. Only after that write are the
 * result and the winners' colours shown, the cards moved and the table told that the game has
 * ended.
 */
#include "Games/Remi/States/End.h"

#include <algorithm>

#include "Cards/Card.h"
#include "Core/GameRoom.h"
#include "Core/Player.h"
#include "Games/Team.h"
#include "Platform/Frames.h"

namespace cardroom::Remi {

std::vector<int> End::Awards() const {
    std::vector<std::vector<CardId>> hands(Ctx.Table().Players().size());
    std::vector<bool> opened(hands.size(), false);
    for (const Player* player : Ctx.Table().Players()) {
        // A negative seat wraps round to a huge index here, so the one bound check below turns
        // away seats on both ends.
        const auto seat = static_cast<std::size_t>(player->Seat);
        if (seat >= hands.size()) continue;
        for (const Card* card : player->Hand->Cards) hands[seat].push_back(card->Id());
        opened[seat] = Ctx.HasOpened(*player);
    }
    return Rules::Awards(hands, opened);
}

namespace {

// Partners at a table of four (seats 0 and 2, 1 and 3); at two each seat plays alone.
bool SameSide(const Player& a, const Player& b, std::size_t seats) {
    // The seat count matters because away from four seats a player is on nobody's side but his
    // own.
    return &a == &b || (seats == 4 && TeamOfSeat(a.Seat) == TeamOfSeat(b.Seat));
}

}  // namespace

std::vector<Player*> End::Winners(const std::vector<int>& awards) const {
    const auto& players = Ctx.Table().Players();
    // Looked up without a bound check: the awards need an entry for each player's seat.
    auto awardOf = [&](const Player* player) { return awards[static_cast<std::size_t>(player->Seat)]; };
    std::vector<Player*> winners;
    // An empty hand on turn means going out, and that decides the winners without comparing
    // awards.
    if (Ctx.CurrentPlayer->Hand->Cards.empty()) {
        for (Player* player : Ctx.Table().Players())
            if (SameSide(*player, *Ctx.CurrentPlayer, players.size())) winners.push_back(player);
        return winners;
    }
    // With no one out the best award wins. Awards are negative costs, so -30 beats -42. Partners
    // share one award: with -30, -42, -30, -42 seats 0 and 2 are both picked.
    const int best =
        awardOf(*std::max_element(Ctx.Table().Players().begin(), Ctx.Table().Players().end(),
                                  [&](const Player* a, const Player* b) { return awardOf(a) < awardOf(b); }));
    for (Player* player : Ctx.Table().Players())
        if (awardOf(player) == best) winners.push_back(player);
    // A tie between the sides leaves everyone uncoloured.
    const bool oneSide = std::all_of(winners.begin(), winners.end(), [&](const Player* player) {
        return SameSide(*player, *winners.front(), players.size());
    });
    // If all four seats have -30, the winners come from both sides and the list is emptied.
    if (!oneSide) winners.clear();
    return winners;
}

void End::Collect(PropertyTable& props, Moves& moves) {
    // Each stack is written after it is cleared, so the room sees it empty, while the moves still
    // name its cards.
    auto collect = [&](CardStack& stack) {
        for (Card* card : stack.Cards) {
            moves.emplace_back(card, Ctx.Deck);
            Ctx.Deck->Cards.push_back(card);
        }
        stack.Cards.clear();
        stack.AddTo(props);
    };
    collect(*Ctx.Board);
    for (Player* player : Ctx.Table().Players()) collect(*player->Hand);
    for (CardStack* meld : Ctx.TableMeldStacks()) collect(*meld);
    // Written once, after all stacks have been added.
    Ctx.Deck->AddTo(props);
    for (Player* player : Ctx.Table().Players()) {
        const auto seat = static_cast<std::size_t>(player->Seat);
        // A key is written only when it differs from its cleared value; the local copies are reset
        // in any case.
        if (Ctx.Opened[seat]) props.Set(Props::PropOpened(player->Seat), false);
        if (!Ctx.TookBoard[seat].empty()) props.Set(Props::PropTookBoard(player->Seat), "");
        Ctx.Opened[seat] = false;
        Ctx.TookBoard[seat].clear();
    }
    if (Ctx.Returns != 0) props.Set(Props::PropReturns, 0);
    if (Ctx.Refills != 0) props.Set(Props::PropRefills, 0);
    Ctx.Returns = Ctx.Refills = 0;
    // The next game's first seat begins without taking: no card of its hand is the one just taken.
    if (!Ctx.LastTook.empty()) props.Set(Game::PropTookCard, "");
    Ctx.LastTook.clear();
}

FrameTask End::Handle() {
    Ctx.CurrentPlayer->ResetColor();
    const std::vector<int> awards = Awards();
    const std::vector<Player*> winners = Winners(awards);
    PropertyTable props;
    Moves moves;
    Collect(props, moves);
    SetState(props, State::Start);
    // The seats' new totals travel with the successor, so that the one applied write counts the game once.
    Ctx.AddPointsToWrite(props, awards);
    Ctx.TrySetProperties(std::move(props));
    // The last argument tells whether the table is played in teams, by the same test of four seats
    // as SameSide.
    Ctx.ShowResult({winners.begin(), winners.end()}, awards, Ctx.Table().Players().size() == 4);

    for (Player* winner : winners) winner->ColorAsWinner();
    co_await WaitSeconds(Game::CollectDelay);
    for (Player* winner : winners) winner->ResetColor();
    co_await RunMoves(std::move(moves), true);
    Ctx.Table().GameEnded();
}

}  // namespace cardroom::Remi
