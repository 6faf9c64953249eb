#pragma once

#include <array>
#include <functional>
#include <string>

#include "Cards/CardSuit.h"
#include "Localization/ITranslatable.h"
#include "Platform/Elements.h"
#include "Platform/FrameTask.h"
#include "Utils/Singleton.h"

namespace cardroom {

// The panel of four suit buttons that the shedding games show when a player names a suit, and the four
// pictures with which a named suit is shown. It has no behaviour of its own: the game that asks attaches
// it. Made hidden.
class SuitDialog : public Singleton<SuitDialog>, public ITranslatable {
public:
    SuitDialog();
    ~SuitDialog() override;

    // What a game does to ask: drops the buttons' earlier listeners, makes each button hide the panel and
    // report its suit, puts the panel in front of its siblings and shows it.
    void Ask(std::function<void(CardSuit)> onChosen);
    void Hide() { SetActive(false); }
    // The suit the keys Choice1 to Choice4 name: the buttons in the order the panel shows them.
    static CardSuit SuitOfChoice(int choice);

    Button& ButtonOf(CardSuit suit);
    // The picture that shows a named suit.
    const std::string& SpriteOf(CardSuit suit) const;

    Button SpadeButton{"SpadeButton"};
    Button HeartButton{"HeartButton"};
    Button ClubButton{"ClubButton"};
    Button DiamondButton{"DiamondButton"};
    std::string SpadeSprite = "suit-spade";
    std::string HeartSprite = "suit-heart";
    std::string ClubSprite = "suit-club";
    std::string DiamondSprite = "suit-diamond";

    // Each button's suit in words ("Hearts"), for those who do not see its picture.
    const std::string& NameOf(CardSuit suit) const;
    void UpdateTranslation() override;

private:
    // While the panel is shown, the keys 1 to 4 click its buttons as a pointer would.
    FrameTask WatchChoiceKeys();

    std::array<Text, 4> _names{Text("SuitNameText"), Text("SuitNameText"), Text("SuitNameText"),
                               Text("SuitNameText")};
};

}  // namespace cardroom
