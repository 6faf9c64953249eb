/*
 * Decides from plain card ids and a Turn what may be dropped and what happens otherwise; the open
 * seven chain is tested first, as it overrides the ordinary rules.
 */
#include "Games/Maumau/Rules.h"

#include <algorithm>

namespace cardroom::Maumau {

bool Rules::SevenChainOpen(const Turn& turn) {
    // The seven stays on top after its penalty is drawn, so the rank alone is not enough: the
    // count, then 0, tells that the chain is settled.
    return turn.Top.Rank == CardRank::Seven && !turn.HasTakenCard && turn.SevensDropped > 0;
}

bool Rules::IsAcceptable(CardId card, const Turn& turn) {
    if (SevenChainOpen(turn)) return card.Rank == CardRank::Seven;
    return Shedding::Follows(card, turn.Top, turn.ChosenSuit, Wild);
}

Move Rules::DrawAction(const Turn& turn) {
    if (SevenChainOpen(turn)) return {MoveKind::Surrend};
    if (turn.HasTakenCard || !turn.CanDraw) return {MoveKind::Pass};
    return {MoveKind::Take};
}

Move Rules::BotMove(const std::vector<CardId>& hand, const Turn& turn) {
    return Shedding::ChooseBotMove<Rules>(hand, turn);
}

std::size_t Rules::PenaltyCards(std::int32_t sevens, std::size_t deckCards, std::size_t boardCards) {
    // The top card stays on the board. With 3 sevens, 4 cards in stock and 2 on the board, 4 + 1 =
    // 5 can be drawn, so the penalty is 5 and not 6.
    const std::size_t drawable = deckCards + (boardCards > 0 ? boardCards - 1 : 0);
    return std::min(static_cast<std::size_t>(2 * std::max(sevens, 0)), drawable);
}

}  // namespace cardroom::Maumau
