/*
 * Settles a finished game, then shows it. The winning team and the counts for the result are read
 * while the piles are full, because the handler then empties them into the deck lists. The cleared
 * piles, the deck, the next leader, the points and the GameStart state go out in one write.
 * Colouring the winners and moving the cards on screen come after that write, and GameEnded is
 * called last.
 */
#include "Games/Sevens/States/GameEnd.h"

#include <algorithm>
#include <string>
#include <tuple>

#include "Cards/Card.h"
#include "Core/GameRoom.h"
#include "Core/Player.h"
#include "Localization/Translate.h"
#include "Platform/Frames.h"

namespace cardroom::Sevens {

void GameEnd::GetTeamWonAndType(const std::map<Team, CardStack*>& teamsPile, std::optional<Team>& team,
                                WonType& wonType) {
    std::map<Team, std::vector<CardId>> piles;
    for (const auto& [side, pile] : teamsPile) piles[side] = Ids(pile->Cards);
    std::tie(team, wonType) = Rules::TeamWonAndType(piles);
}

FrameTask GameEnd::Handle() {
    std::optional<Team> team;
    WonType wonType = WonType::MostOfValuables;
    GetTeamWonAndType(Ctx.TeamsPile, team, wonType);
    // An equal share leaves the team empty; the decision then rests on LastPlayer, which RoundEnd
    // sets to the winner of the final round.
    const Team winningTeam = team.value_or(Ctx.LastPlayer->Team);
    // The valuable cards each team took, counted before the piles go back to the deck.
    std::map<Team, std::string> valuables;
    for (const auto& [side, pile] : Ctx.TeamsPile) {
        const auto count = std::count_if(pile->Cards.begin(), pile->Cards.end(),
                                         [](const Card* card) { return Game::IsValuableCard(*card); });
        valuables[side] = Translate::Get(Translation::ResultValuables, std::to_string(count));
    }

    PropertyTable props;
    Moves toDeck;
    // If seats share a pile, the later visit finds it empty and notes no further moves. The deck
    // is added to the properties only after this loop, once it has received every pile.
    for (Player* player : Ctx.Table().Players()) {
        MoveAll(*player->Pile, *Ctx.Deck, toDeck);
        player->Pile->AddTo(props);
    }
    Ctx.Deck->AddTo(props);

    std::vector<Player*> winners;
    for (Player* player : Ctx.Table().Players())
        if (player->Team == winningTeam) winners.push_back(player);
    // The list follows the table's player order. The winning team must have at least one seat,
    // since front() on an empty vector is undefined.
    Ctx.FirstPlayer = Ctx.CurrentPlayer = winners.front();
    props.Set(Game::PropFirst, Ctx.FirstPlayer->Seat);
    props.Set(Game::PropCurrent, Ctx.CurrentPlayer->Seat);
    SetState(props, State::GameStart);
    // The seats' new totals travel with the successor, so that the one applied write counts the game once.
    std::vector<std::int32_t> award(Ctx.Table().Players().size(), 0);
    // The award is indexed by seat, so seats must run from 0 to below the player count: winners in
    // seats 0 and 2 of four give 1, 0, 1, 0.
    for (const Player* winner : winners) award[static_cast<std::size_t>(winner->Seat)] = 1;
    Ctx.AddPointsToWrite(props, award);
    Ctx.TrySetProperties(std::move(props));
    Ctx.ShowResult({winners.begin(), winners.end()}, award, true, [&valuables](const Player& player) {
        const auto it = valuables.find(player.Team);
        return it == valuables.end() ? std::string() : it->second;
    });

    for (Player* winner : winners) winner->ColorAsWinner();
    co_await WaitSeconds(WinnerTime);
    for (auto [card, stack] : toDeck) co_await card->InstantMove(*stack);
    for (Player* winner : winners) winner->ResetColor();
    Ctx.Table().GameEnded();
}

}  // namespace cardroom::Sevens
