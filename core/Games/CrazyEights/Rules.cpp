/*
 * Binds the shared shedding helpers to eights as the wild rank; no state is kept here, so each
 * call works from its arguments alone.
 */
#include "Games/CrazyEights/Rules.h"

namespace cardroom::CrazyEights {

bool Rules::IsAcceptable(CardId card, const Turn& turn) {
    return Shedding::Follows(card, turn.Top, turn.ChosenSuit, Wild);
}

Move Rules::DrawAction(const Turn& turn) {
    return {turn.CanDraw ? MoveKind::Take : MoveKind::Pass};
}

Move Rules::BotMove(const std::vector<CardId>& hand, const Turn& turn) {
    return Shedding::ChooseBotMove<Rules>(hand, turn);
}

}  // namespace cardroom::CrazyEights
