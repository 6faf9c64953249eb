#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Games/Tablanet/States/StateImpl.h"

namespace cardroom::Tablanet {

// The end of a game: the board goes to the last capturer, the teams are scored, every seat gets its team's
// score, all cards go back to the deck and the next seat leads the next game.
class End : public StateImpl {
public:
    using StateImpl::StateImpl;
    FrameTask Handle() override;

    // Each team's score of the game: card points, 3 for the larger pile, the team's tablas.
    static std::map<Team, int> GetTeamsScore(const std::map<Team, CardStack*>& teamsPile,
                                             const std::map<Team, int>& tablas);

private:
    std::map<Team, std::string> Breakdown(const std::map<Team, int>& tablas) const;
    void ShowResult(const std::map<Team, int>& scores, const std::vector<std::int32_t>& award,
                    const std::map<Team, std::string>& breakdown);
    FrameTask ShowScores(const std::map<Team, int>& scores);
};

}  // namespace cardroom::Tablanet
