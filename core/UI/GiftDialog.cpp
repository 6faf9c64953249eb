/*
 * Offers gift pictures as toggles ordered by the price in their names, and sends the chosen ones
 * to one player in the room. The constructor builds the toggles and registers Show as the handler
 * for open requests. Show records the receiver, toggle changes keep the ordered selection, and
 * confirming copies it, closes the dialog and then writes to the room. Clearing hangs on the
 * activity signal, so each way of closing empties the selection.
 */
#include "UI/GiftDialog.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "Core/Player.h"
#include "Core/Rum.h"
#include "Core/Sprites.h"
#include "Platform/DeviceContext.h"
#include "Platform/Log.h"
#include "RoomService/RoomService.h"

namespace cardroom {

// The part before the first underscore must be a whole number: "300_hamburger" gives 300, while
// "300g_cake" stops at the g and "_cake" has no digits, so both give the largest value, as does a
// number too big for 64 bits.
std::int64_t GiftDialog::Price(std::string_view giftName) {
    const std::string_view digits = giftName.substr(0, giftName.find('_'));
    std::int64_t price = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), price);
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty())
        return std::numeric_limits<std::int64_t>::max();
    return price;
}

GiftDialog::GiftDialog() : Singleton<GiftDialog>("GiftDialog") {
    ToggleTemplate.SetParent(this);
    TogglesParent.SetParent(this);
    ConfirmButton.SetParent(this);
    CancelButton.SetParent(this);
    ConfirmButton.OnClick.Connect([this] { OnConfirmClick(); });
    CancelButton.OnClick.Connect([this] { OnCancelClick(); });
    ConfirmButton.SetInteractable(false);

    std::vector<Picture> gifts = Sprites::Gifts();
    // Gifts of equal price keep their catalogue order.
    std::stable_sort(gifts.begin(), gifts.end(),
                     [](const Picture& a, const Picture& b) { return Price(a.Name) < Price(b.Name); });
    _toggles.reserve(gifts.size());
    for (const Picture& gift : gifts) {
        auto toggle = detail::MakePictureToggle(ToggleTemplate, TogglesParent, gift);
        PictureToggle& ref = *toggle;
        toggle->OnValueChanged.Connect([this, &ref](bool on) { OnToggleValueChanged(ref, on); });
        toggle->SetActive(true);
        _toggles.push_back(std::move(toggle));
    }
    ToggleTemplate.SetActive(false);

    GiftRequests::Current().Open = [this](Player& player) { Show(player); };
    // However it closes, the selection does not survive; closing with the room screen closes it for good.
    ActiveInHierarchyChanged.Connect([this](bool shown) {
        if (shown) return;
        SwitchAllOff();
        Close();
    });
    SetActive(false);
}

GiftDialog::~GiftDialog() {
    // The handler captured this dialog, so it has to go when the dialog does.
    Device().Statics<GiftRequests>().Open = nullptr;
}

PictureToggle* GiftDialog::FindToggle(std::string_view giftName) const {
    for (const auto& toggle : _toggles)
        if (toggle->Picture.Name == giftName) return toggle.get();
    return nullptr;
}

void GiftDialog::Show(Player& player) {
    _seat = player.Seat;
    _receiverId = player.Id;
    SetActive(true);
}

void GiftDialog::OnToggleValueChanged(PictureToggle& toggle, bool isOn) {
    // The list still holds the old selection here. If that was full, the locked toggles are
    // released before the list changes: with three on, switching one off leaves two and the rest
    // usable, while switching a third on locks the rest below.
    if (_activeToggles.size() == MaxGifts)
        for (const auto& other : _toggles)
            if (std::find(_activeToggles.begin(), _activeToggles.end(), other.get()) == _activeToggles.end())
                other->SetInteractable(true);
    if (isOn)
        _activeToggles.push_back(&toggle);
    else
        std::erase(_activeToggles, &toggle);
    ConfirmButton.SetInteractable(!_activeToggles.empty());
    if (_activeToggles.size() == MaxGifts)
        for (const auto& other : _toggles)
            if (std::find(_activeToggles.begin(), _activeToggles.end(), other.get()) == _activeToggles.end())
                other->SetInteractable(false);
}

void GiftDialog::SwitchAllOff() {
    // A copy: each switch takes its toggle off the list.
    const std::vector<PictureToggle*> on = _activeToggles;
    for (PictureToggle* toggle : on) toggle->SetIsOn(false);
}

void GiftDialog::OnConfirmClick() {
    StringArray gifts;
    // The names are copied first, because SwitchAllOff empties the list.
    for (const PictureToggle* toggle : _activeToggles) gifts.push_back(toggle->Picture.Name);
    SwitchAllOff();
    Close();
    if (gifts.empty()) return;
    if (!ReceiverPresent()) {
        // The receiver left while the gifts were chosen: there is nobody to give them to.
        Log::Info("Gifts for seat " + std::to_string(_seat) + " dropped: its player has left");
        return;
    }
    RoomService& room = RoomService::Of(Device());
    PropertyTable gifted;
    // The seat and receiver id survive closing, so they still name the player the dialog was
    // opened for.
    gifted.Set(Player::PropGifts(_seat), std::move(gifts));
    room.SetRoomProperties(std::move(gifted));
    room.Call(_receiverId, std::string(MethodGiftReceived), {Player::LocalUsername()});
}

void GiftDialog::OnCancelClick() {
    // The activity handler set up in the constructor clears the selection.
    Close();
}

bool GiftDialog::ReceiverPresent() const {
    const auto& players = Rum::Players();
    const bool seated = std::any_of(players.begin(), players.end(), [this](const Player* p) {
        // Seat and id must match on the same player, so someone who has since taken the seat does
        // not get gifts chosen for its former holder.
        return p->Seat == _seat && p->Id == _receiverId && p->Other;
    });
    const auto& members = RoomService::Of(Device()).Players();
    const bool inRoom = std::any_of(members.begin(), members.end(),
                                    [this](const RoomMember& member) { return member.id == _receiverId; });
    return seated && inRoom;
}

}  // namespace cardroom
