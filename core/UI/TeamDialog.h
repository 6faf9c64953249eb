#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Games/Team.h"
#include "Localization/TranslatableText.h"
#include "Platform/Elements.h"
#include "Utils/Singleton.h"

namespace cardroom {

class Player;

// The side choice of a joining player in a four-seat team game: it shows who sits in each team and asks the
// room controller for the next seat of the chosen team. When one team fills up while it is open, it picks
// the other team by itself. Each button carries its team's caption with the players under it, so that an
// empty team still reads as a choice.
class TeamDialog : public Singleton<TeamDialog> {
public:
    TeamDialog();

    // The seated players of each team, in seat-list order.
    std::map<Team, std::vector<Player*>> TeamPlayers() const;

    Text FirstTeamLabel{"FirstTeamLabel"};
    Text SecondTeamLabel{"SecondTeamLabel"};
    Text FirstTeamText{"FirstTeamText"};
    Text SecondTeamText{"SecondTeamText"};
    Button FirstTeamButton{"FirstTeamButton"};
    Button SecondTeamButton{"SecondTeamButton"};

protected:
    void OnActivated() override;

private:
    static bool _inFirstTeam(int seat) { return seat % 2 == 0; }
    static std::string _teamPresentation(const std::vector<Player*>& players);
    FrameTask LabelRoutine();
    // The team's lowest seat that no player holds, if any.
    static std::optional<int> FreeSeat(Team team);
    void JoinTeam(Team team);

    TranslatableText _firstCaption{FirstTeamLabel};
    TranslatableText _secondCaption{SecondTeamLabel};
};

}  // namespace cardroom
