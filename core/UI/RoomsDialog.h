#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "Localization/TranslatedLabel.h"
#include "Platform/Elements.h"
#include "UI/RoomEntry.h"
#include "Utils/HideObjectOnEscape.h"
#include "Utils/RoomSingleton.h"

namespace cardroom {

// The list of the visible rooms of the lobby's chosen game, one entry per room, rebuilt from scratch on
// every change of the service's room list, of the filter and on every showing. The filter keeps only the
// rooms of the lobby's room size and speed. Made hidden; the back key closes it.
class RoomsDialog : public RoomSingleton<RoomsDialog> {
public:
    static constexpr std::string_view PrefsFilterRooms = "filterRooms";

    RoomsDialog();
    ~RoomsDialog() override;

    void Show() { SetActive(true); }
    void Close() { SetActive(false); }

    void OnReceivedRoomListUpdate();
    void OnFilterToggleChanged(bool filterRooms);
    void Reset();

    void OnRoomListUpdate(const std::vector<RoomInfo>& rooms) override;
    void OnJoinedRoom() override;

    const std::vector<std::unique_ptr<RoomEntry>>& Entries() const { return _entries; }

    RoomEntry EntryTemplate{"EntryTemplate"};
    SceneObject EntriesParent{"EntriesParent"};
    // Shown in place of the entries when the list keeps none.
    TranslatedLabel NoRoomsText{"NoPublicRoomsLabel"};
    Toggle FilterToggle{"FilterToggle"};
    TranslatedLabel FilterCaption{"FilterRoomsLabel"};

private:
    std::vector<const RoomInfo*> ListedRooms(const std::vector<RoomInfo>& rooms) const;
    void AddEntry(const RoomInfo& room);

    void NameFilterToService();

    bool _filterRooms = false;
    std::vector<std::unique_ptr<RoomEntry>> _entries;
    HideObjectOnEscape _backKey{*this};
};

}  // namespace cardroom
