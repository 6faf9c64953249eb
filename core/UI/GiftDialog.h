#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Core/Player.h"
#include "Platform/Elements.h"
#include "UI/PictureDialog.h"
#include "Utils/HideObjectOnEscape.h"
#include "Utils/Singleton.h"

namespace cardroom {

// The choice of up to three gifts for another human at the table: the catalogue's gift pictures cheapest
// first, as toggles. Confirming writes the receiving seat's gifts key, which every device shows beside the
// seat, and tells the receiver who sent them. The price only orders the choice; nothing is charged. Made
// hidden; it belongs under the room screen, and closing it in any way clears the selection.
class GiftDialog : public Singleton<GiftDialog> {
public:
    static constexpr std::string_view MethodGiftReceived = "GiftReceived";
    static constexpr std::size_t MaxGifts = Player::MaxGifts;

    GiftDialog();
    ~GiftDialog() override;

    // The price of a gift picture's name ("300_hamburger": 300); names without one sort last.
    static std::int64_t Price(std::string_view giftName);

    // Remembers the receiving seat and opens the dialog.
    void Show(Player& player);
    void OnToggleValueChanged(PictureToggle& toggle, bool isOn);
    void OnConfirmClick();
    void OnCancelClick();

    // Every gift toggle in display order, and those on in the order they were switched on.
    const std::vector<std::unique_ptr<PictureToggle>>& Toggles() const { return _toggles; }
    const std::vector<PictureToggle*>& ActiveToggles() const { return _activeToggles; }
    PictureToggle* FindToggle(std::string_view giftName) const;
    // The seat the dialog was last opened for, -1 before.
    int ReceiverSeat() const { return _seat; }

    PictureToggle ToggleTemplate{"ToggleTemplate"};
    SceneObject TogglesParent{"TogglesParent"};
    Button ConfirmButton{"ConfirmButton"};
    Button CancelButton{"CancelButton"};

private:
    void Close() { SetActive(false); }
    void SwitchAllOff();
    // The receiver still holds the seat the dialog was opened for and is still in the room.
    bool ReceiverPresent() const;

    std::vector<std::unique_ptr<PictureToggle>> _toggles;
    std::vector<PictureToggle*> _activeToggles;
    // The receiving seat, kept by number and identity: its seat object may go while the dialog is open.
    int _seat = -1;
    std::string _receiverId;
    HideObjectOnEscape _backKey{*this};
};

}  // namespace cardroom
