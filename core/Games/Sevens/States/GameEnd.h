#pragma once

#include <map>
#include <optional>

#include "Games/Sevens/States/StateImpl.h"

namespace cardroom::Sevens {

// The end of a game: the team with more than half of the Tens and Aces wins (on an equal share the team
// that won the last round); every one of its players gets a point, every card goes back to the deck and the
// next game is led by the winners' first seat.
class GameEnd : public StateImpl {
public:
    using WonType = Sevens::WonType;
    using StateImpl::StateImpl;
    FrameTask Handle() override;

    // The winning team (none on an equal share) and how it won, from the team piles.
    static void GetTeamWonAndType(const std::map<Team, CardStack*>& teamsPile, std::optional<Team>& team,
                                  WonType& wonType);

    static constexpr double WinnerTime = 2.0;
};

}  // namespace cardroom::Sevens
