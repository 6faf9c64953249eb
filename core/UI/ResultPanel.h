#pragma once

#include <array>
#include <string>
#include <vector>

#include "Localization/TranslatedLabel.h"
#include "Platform/Elements.h"

namespace cardroom {

// One side of a game's result: the names of its seats, its points of the game, its total and what the
// points were made of.
class ResultRow : public SceneObject {
public:
    explicit ResultRow(std::string name);

    Text Names{"Names"};
    Text Points{"Points"};
    Text Total{"Total"};
    Text Detail{"Detail"};
};

// The end of a game for a few seconds: who won and every side's points of the game and totals. It only
// shows; the game goes on under it as it always does, and the next game's deal runs while it is up.
class ResultPanel : public SceneObject {
public:
    static constexpr double VisibleTime = 4;
    // As many rows as a room has seats.
    static constexpr std::size_t RowCount = 4;

    struct Side {
        std::string Names;
        int Points = 0;
        int Total = 0;
        std::string Detail;
    };

    explicit ResultPanel(std::string name = "ResultPanel");

    // Shows the title and one row per side (at most RowCount), hidden again after `visibleTime` seconds.
    void Show(std::string title, const std::vector<Side>& sides, double visibleTime = VisibleTime);
    void Hide();

    Text TitleText{"TitleText"};
    TranslatedLabel GameCaption{"ResultGameLabel"};
    TranslatedLabel TotalCaption{"ResultTotalLabel"};
    std::array<ResultRow, RowCount> Rows{ResultRow("Row0"), ResultRow("Row1"), ResultRow("Row2"),
                                         ResultRow("Row3")};
};

}  // namespace cardroom
