/*
 * Closes a game: scores it, returns the cards to the deck and passes the lead one seat to the
 * right. Handle first changes the card lists and notes each move, then sends everything in one
 * write, and only then shows the result and moves the cards on screen. Scores and breakdown must
 * be taken after the leftover board cards join a pile and before the piles are emptied into the
 * deck.
 */
#include "Games/Tablanet/States/End.h"

#include <string>
#include <utility>

#include "Cards/Card.h"
#include "Core/GameRoom.h"
#include "Core/Player.h"
#include "Localization/Translate.h"
#include "Platform/Elements.h"
#include "Platform/Frames.h"

namespace cardroom::Tablanet {

namespace {

using Moves = std::vector<std::pair<Card*, CardStack*>>;

// Waited once for the scores and once more for the winners' colour: 4 seconds in all, 2 on a draw.
constexpr double ScoreTime = 2.0;

// Changes the lists only and notes each card with its target for the later animation. `from` must
// not be the target's own list, which grows during the loop.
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
    // The loop above makes no entry for a team without cards; without this one it would get no
    // score and lose its tablas.
    for (const auto& [team, pile] : teamsPile) piles.try_emplace(team);
    return Rules::GetTeamsScore(piles, tablas);
}

FrameTask End::Handle() {
    PropertyTable props;
    std::map<Team, int> tablas;
    for (Team team : {Team::First, Team::Second}) {
        // Kept here for the scoring, because the write that ends the game also sets the counts
        // back to 0.
        tablas[team] = Ctx.TablesOf(team);
        props.Set(Game::PropTables(team), 0);
    }

    Moves leftovers;
    // The leftover cards count for the last player's pile, in card points and in the bonus for
    // more cards, but add no tabla.
    MoveAll(Ctx.Board->Cards, *Ctx.LastPlayer->Pile, leftovers);
    Ctx.Board->AddTo(props);
    const std::map<Team, int> scores = GetTeamsScore(Ctx.TeamsPile, tablas);
    const std::map<Team, std::string> breakdown = Breakdown(tablas);

    Moves toDeck;
    for (Player* player : Ctx.Table().Players()) {
        // Where partners share a pile, the second visit finds it empty, so no card is moved twice.
        MoveAll(player->Pile->Cards, *Ctx.Deck, toDeck);
        player->Pile->AddTo(props);
    }
    Ctx.Deck->AddTo(props);

    Player* next = Ctx.Table().Right(*Ctx.FirstPlayer);
    // All three start the next game at the same seat, matching the keys written below.
    Ctx.FirstPlayer = Ctx.CurrentPlayer = Ctx.LastPlayer = next;
    for (const char* key : {Game::PropFirst, Game::PropCurrent, Game::PropLast}) props.Set(key, next->Seat);
    SetState(props, State::Start);
    // The seats' new totals travel with the successor, so that the one applied write counts the game once.
    std::vector<std::int32_t> award(Ctx.Table().Players().size(), 0);
    // Each player gets the full score of the team, not a share: 14 points give 14 to every seat of
    // it. Seats index the list, so they must run from 0 to one less than the number of players.
    for (const Player* player : Ctx.Table().Players())
        if (auto it = scores.find(player->Team); it != scores.end())
            award[static_cast<std::size_t>(player->Seat)] = it->second;
    Ctx.AddPointsToWrite(props, award);
    Ctx.TrySetProperties(std::move(props));
    ShowResult(scores, award, breakdown);

    // A leftover card is in both lists: it goes to the pile here and on to the deck after the
    // scores, so the two loops must keep this order.
    for (auto [card, stack] : leftovers) co_await card->InstantMove(*stack);
    co_await ShowScores(scores);
    for (auto [card, stack] : toDeck) co_await card->InstantMove(*stack);
    Ctx.Table().GameEnded();
}

// What each team's points were made of: its cards' points, its tablas and the bonus for more cards.
std::map<Team, std::string> End::Breakdown(const std::map<Team, int>& tablas) const {
    std::map<Team, std::size_t> cards;
    std::map<Team, int> cardPoints;
    for (const auto& [team, pile] : Ctx.TeamsPile) {
        std::vector<CardId> ids;
        for (const Card* card : pile->Cards) ids.push_back(card->Id());
        cards[team] = ids.size();
        cardPoints[team] = Rules::CountScore(ids);
    }
    const auto count = [&cards](Team team) { return cards.count(team) ? cards.at(team) : std::size_t{0}; };
    const auto with = [](Translation key, int value) { return Translate::Get(key, std::to_string(value)); };
    std::map<Team, std::string> breakdown;
    for (Team team : {Team::First, Team::Second}) {
        const Team other = team == Team::First ? Team::Second : Team::First;
        // Repeats the bonus rule of Rules::GetTeamsScore and must change with it, or the parts no
        // longer add up to the score: 12 card points, 1 tabla and the bonus of 3 make 16.
        const int bonus = count(team) > count(other) ? 3 : 0;
        const int teamTablas = tablas.count(team) ? tablas.at(team) : 0;
        breakdown[team] = with(Translation::ResultCards, cardPoints.count(team) ? cardPoints.at(team) : 0) +
                          " \u00B7 " + with(Translation::ResultTablas, teamTablas) + " \u00B7 " +
                          with(Translation::ResultMostCards, bonus);
    }
    return breakdown;
}

void End::ShowResult(const std::map<Team, int>& scores, const std::vector<std::int32_t>& award,
                     const std::map<Team, std::string>& breakdown) {
    const int first = scores.count(Team::First) ? scores.at(Team::First) : 0;
    const int second = scores.count(Team::Second) ? scores.at(Team::Second) : 0;
    // Stays empty on a draw, while the points are still passed on.
    std::vector<const Player*> winners;
    for (const Player* player : Ctx.Table().Players())
        if (first != second && player->Team == (first > second ? Team::First : Team::Second))
            winners.push_back(player);
    Ctx.ShowResult(winners, award, true,
                   [&breakdown](const Player& player) { return breakdown.at(player.Team); });
}

FrameTask End::ShowScores(const std::map<Team, int>& scores) {
    // at() throws for a team without a score, so this relies on GetTeamsScore giving every team in
    // TeamsPile an entry.
    for (const auto& [team, pile] : Ctx.TeamsPile)
        if (pile->Text) pile->Text->SetText(std::to_string(scores.at(team)));
    co_await WaitSeconds(ScoreTime);
    for (const auto& [team, pile] : Ctx.TeamsPile)
        if (pile->Text) pile->Text->SetText("");

    const int first = scores.count(Team::First) ? scores.at(Team::First) : 0;
    const int second = scores.count(Team::Second) ? scores.at(Team::Second) : 0;
    // A draw ends here, with the captions already blank and nobody coloured.
    if (first == second) co_return;
    const Team winner = first > second ? Team::First : Team::Second;
    for (Player* player : Ctx.Table().Players())
        if (player->Team == winner) player->ColorAsWinner();
    co_await WaitSeconds(ScoreTime);
    // The colour is taken off before Handle goes on to return the cards to the deck.
    for (Player* player : Ctx.Table().Players())
        if (player->Team == winner) player->ResetColor();
}

}  // namespace cardroom::Tablanet
