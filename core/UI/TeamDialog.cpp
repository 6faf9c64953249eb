#include "UI/TeamDialog.h"

#include <algorithm>

#include "Core/Player.h"
#include "Core/Rum.h"
#include "Platform/Frames.h"

namespace cardroom {

TeamDialog::TeamDialog() : Singleton<TeamDialog>("TeamDialog") {
    for (SceneObject* element :
         std::initializer_list<SceneObject*>{&FirstTeamLabel, &SecondTeamLabel, &FirstTeamText,
                                             &SecondTeamText, &FirstTeamButton, &SecondTeamButton})
        element->SetParent(this);
    FirstTeamButton.OnClick.Connect([this] { JoinTeam(Team::First); });
    SecondTeamButton.OnClick.Connect([this] { JoinTeam(Team::Second); });
    // Shown only when a seat must be picked.
    SetActive(false);
}

std::map<Team, std::vector<Player*>> TeamDialog::TeamPlayers() const {
    std::map<Team, std::vector<Player*>> teams{{Team::First, {}}, {Team::Second, {}}};
    for (Player* player : Rum::Players())
        teams[_inFirstTeam(player->Seat) ? Team::First : Team::Second].push_back(player);
    return teams;
}

std::string TeamDialog::_teamPresentation(const std::vector<Player*>& players) {
    std::string text;
    for (const Player* player : players) {
        if (!text.empty()) text += "\n";
        text += player->Username;
    }
    return text;
}

void TeamDialog::OnActivated() {
    FirstTeamButton.SetInteractable(true);
    SecondTeamButton.SetInteractable(true);
    StartTask(LabelRoutine());
}

FrameTask TeamDialog::LabelRoutine() {
    for (;;) {
        auto teams = TeamPlayers();
        FirstTeamText.SetText(_teamPresentation(teams[Team::First]));
        SecondTeamText.SetText(_teamPresentation(teams[Team::Second]));
        // A full team leaves only the other one: as if its button had been clicked.
        if (teams[Team::First].size() == 2) {
            JoinTeam(Team::Second);
            co_return;
        }
        if (teams[Team::Second].size() == 2) {
            JoinTeam(Team::First);
            co_return;
        }
        co_await EndOfFrame();
    }
}

// Counting a team's players would name a taken seat when a lower seat of the team was left while a higher
// one stays taken; every device sees the same seats, so the lowest free one is the same everywhere.
std::optional<int> TeamDialog::FreeSeat(Team team) {
    const int seats = Rum::MaxPlayers();
    for (int seat = static_cast<int>(team); seat < seats; seat += 2) {
        const auto& players = Rum::Players();
        if (std::none_of(players.begin(), players.end(), [seat](const Player* p) { return p->Seat == seat; }))
            return seat;
    }
    return std::nullopt;
}

void TeamDialog::JoinTeam(Team team) {
    SetActive(false);
    // A team that filled up since its button was pressed leaves only the other one.
    const Team other = team == Team::First ? Team::Second : Team::First;
    std::optional<int> seat = FreeSeat(team);
    if (!seat) seat = FreeSeat(other);
    if (Rum* rum = Rum::Instance(); rum && seat) rum->RequestSeat(*seat);
}

}  // namespace cardroom
