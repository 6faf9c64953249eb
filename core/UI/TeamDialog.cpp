#include "UI/TeamDialog.h"

#include "Core/Player.h"
#include "Core/Rum.h"
#include "Platform/Frames.h"

namespace cardroom {

TeamDialog::TeamDialog() : Singleton<TeamDialog>("TeamDialog") {
    for (SceneObject* element : std::initializer_list<SceneObject*>{&FirstTeamText, &SecondTeamText,
                                                                    &FirstTeamButton, &SecondTeamButton})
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

void TeamDialog::JoinTeam(Team team) {
    const auto seated = static_cast<int>(TeamPlayers()[team].size());
    SetActive(false);
    if (Rum* rum = Rum::Instance()) rum->RequestSeat(team == Team::First ? 2 * seated : 2 * seated + 1);
}

}  // namespace cardroom
