#include "Games/CrazyEights/Rules.h"

#include "Games/SheddingRules.h"

namespace cardroom::CrazyEights {

bool Rules::IsAcceptable(CardId card, const Turn& turn) {
    return Shedding::Follows(card, turn.Top, turn.ChosenSuit, CardRank::Eight);
}

Move Rules::DrawAction(const Turn& turn) {
    return {turn.CanDraw ? MoveKind::Take : MoveKind::Pass};
}

Move Rules::BotMove(const std::vector<CardId>& hand, const Turn& turn) {
    const auto chosen = Shedding::BotCard(
        hand, [&turn](CardId card) { return IsAcceptable(card, turn); }, CardRank::Eight);
    if (!chosen) return DrawAction(turn);
    if (hand[*chosen].Rank != CardRank::Eight) return {MoveKind::Drop, *chosen};
    return {MoveKind::DropEight, *chosen, Shedding::MostFrequentSuit(hand)};
}

}  // namespace cardroom::CrazyEights
