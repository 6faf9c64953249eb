/*
 * Fills a fixed set of rows with a game's result and hides the panel again after a delay. Show and
 * Hide both begin by stopping the panel's tasks, so at most one timed hide is pending.
 */
#include "UI/ResultPanel.h"

#include "UI/Notice.h"

namespace cardroom {

ResultRow::ResultRow(std::string name) : SceneObject(std::move(name)) {
    for (Text* text : {&Names, &Points, &Total, &Detail}) text->SetParent(this);
}

ResultPanel::ResultPanel(std::string name) : SceneObject(std::move(name)) {
    TitleText.SetParent(this);
    GameCaption.SetParent(this);
    TotalCaption.SetParent(this);
    for (ResultRow& row : Rows) row.SetParent(this);
    SetActive(false);
}

namespace {
// A game's points with their sign, as a score is read: "+3", "0", "-12".
std::string Signed(int points) {
    return (points > 0 ? "+" : "") + std::to_string(points);
}
}  // namespace

void ResultPanel::Show(std::string title, const std::vector<Side>& sides, double visibleTime) {
    // Without this, a result shown 3 seconds into an earlier 4-second one would vanish after 1
    // second.
    StopTasks();
    TitleText.SetText(std::move(title));
    for (std::size_t i = 0; i < Rows.size(); ++i) {
        ResultRow& row = Rows[i];
        // Two sides leave rows 2 and 3 hidden, whatever an earlier result put there; sides beyond
        // the last row are dropped.
        row.SetActive(i < sides.size());
        if (i >= sides.size()) continue;
        row.Names.SetText(sides[i].Names);
        row.Points.SetText(Signed(sides[i].Points));
        row.Total.SetText(std::to_string(sides[i].Total));
        row.Detail.SetText(sides[i].Detail);
    }
    SetActive(true);
    StartTask(HideLater(*this, visibleTime));
}

void ResultPanel::Hide() {
    StopTasks();
    SetActive(false);
}

}  // namespace cardroom
