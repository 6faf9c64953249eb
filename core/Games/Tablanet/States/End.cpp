#include "Games/Tablanet/States/End.h"

#include <string>
#include <utility>

#include "Cards/Card.h"
#include "Core/GameRoom.h"
#include "Core/Player.h"
#include "Platform/Elements.h"
#include "Platform/Frames.h"

namespace cardroom::Tablanet {

namespace {

using Moves = std::vector<std::pair<Card*, CardStack*>>;

constexpr double ScoreTime = 2.0;

void MoveAll(std::vector<Card*>& from, CardStack& to, Moves& moves) {
    for (Card* card : from) {
        moves.emplace_back(card, &to);
        to.Cards.push_back(card);
    }
    from.clear();
}

}  // namespace

std::map<Team, int> End::GetTeamsScore(const std::map<Team, CardStack*>& teamsPile,
                                       const std::map<Team, int>& tablas) {
    std::map<Team, std::vector<CardId>> piles;
    for (const auto& [team, pile] : teamsPile)
        for (const Card* card : pile->Cards) piles[team].push_back(card->Id());
    for (const auto& [team, pile] : teamsPile) piles.try_emplace(team);
    return Rules::GetTeamsScore(piles, tablas);
}

FrameTask End::Handle() {
    PropertyTable props;
    std::map<Team, int> tablas;
    for (Team team : {Team::First, Team::Second}) {
        tablas[team] = Ctx.TablesOf(team);
        props.Set(Game::PropTables(team), 0);
    }

    Moves leftovers;
    MoveAll(Ctx.Board->Cards, *Ctx.LastPlayer->Pile, leftovers);
    Ctx.Board->AddTo(props);
    const std::map<Team, int> scores = GetTeamsScore(Ctx.TeamsPile, tablas);

    Moves toDeck;
    for (Player* player : Ctx.Table().Players()) {
        MoveAll(player->Pile->Cards, *Ctx.Deck, toDeck);
        player->Pile->AddTo(props);
    }
    Ctx.Deck->AddTo(props);

    Player* next = Ctx.Table().Right(*Ctx.FirstPlayer);
    Ctx.FirstPlayer = Ctx.CurrentPlayer = Ctx.LastPlayer = next;
    for (const char* key : {Game::PropFirst, Game::PropCurrent, Game::PropLast}) props.Set(key, next->Seat);
    SetState(props, State::Start);
    // The seats' new totals travel with the successor, so that the one applied write counts the game once.
    std::vector<std::int32_t> award(Ctx.Table().Players().size(), 0);
    for (const Player* player : Ctx.Table().Players())
        if (auto it = scores.find(player->Team); it != scores.end())
            award[static_cast<std::size_t>(player->Seat)] = it->second;
    Ctx.AddPointsToWrite(props, award);
    Ctx.TrySetProperties(std::move(props));

    for (auto [card, stack] : leftovers) co_await card->InstantMove(*stack);
    co_await ShowScores(scores);
    for (auto [card, stack] : toDeck) co_await card->InstantMove(*stack);
    Ctx.Table().GameEnded();
}

FrameTask End::ShowScores(const std::map<Team, int>& scores) {
    for (const auto& [team, pile] : Ctx.TeamsPile)
        if (pile->Text) pile->Text->SetText(std::to_string(scores.at(team)));
    co_await WaitSeconds(ScoreTime);
    for (const auto& [team, pile] : Ctx.TeamsPile)
        if (pile->Text) pile->Text->SetText("");

    const int first = scores.count(Team::First) ? scores.at(Team::First) : 0;
    const int second = scores.count(Team::Second) ? scores.at(Team::Second) : 0;
    if (first == second) co_return;
    const Team winner = first > second ? Team::First : Team::Second;
    for (Player* player : Ctx.Table().Players())
        if (player->Team == winner) player->ColorAsWinner();
    co_await WaitSeconds(ScoreTime);
    for (Player* player : Ctx.Table().Players())
        if (player->Team == winner) player->ResetColor();
}

}  // namespace cardroom::Tablanet
