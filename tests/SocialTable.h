#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Core/Chat.h"
#include "FakeTable.h"
#include "UI/GiftDialog.h"
#include "UI/Popup.h"
#include "UI/SharedDialogs.h"

namespace cardroom::test {

// Devices of a fake table whose room screens carry the chat and the gift dialog, as the app's scene has
// them, with the overlay templates for their notices.
class SocialTable : public FakeTable {
public:
    using FakeTable::FakeTable;

    TableDevice& AddSocial(const std::string& name, bool offline = false) {
        TableDevice& device = AddScreen(offline ? AddOffline(name) : Add(name));
        const std::size_t index = devices.size() - 1;
        device.With([&] {
            SharedDialogs::RegisterDefaultTemplates();
            Kit& kit = kits.emplace_back();
            kit.chat = std::make_unique<cardroom::Chat>();
            kit.chat->SetParent(&RumOf(index));
            kit.gifts = std::make_unique<GiftDialog>();
            kit.gifts->SetParent(&RumOf(index));
        });
        return device;
    }
    cardroom::Chat& ChatOf(std::size_t device) { return *kits[device].chat; }
    GiftDialog& GiftsOf(std::size_t device) { return *kits[device].gifts; }

    // What the device's chat shows, oldest first.
    std::vector<std::string> Shown(std::size_t device) {
        std::vector<std::string> texts;
        for (const SceneObject* child : ChatOf(device).MessagesParent.Children())
            if (const auto* text = dynamic_cast<const Text*>(child)) texts.push_back(text->Value());
        return texts;
    }
    // The popups the device shows now.
    std::vector<std::string> Notices(std::size_t device) {
        return devices[device].With([] {
            std::vector<std::string> texts;
            for (Popup* popup : DeviceContext::Current().Scene().FindObjectsOfType<Popup>())
                if (popup->ActiveInHierarchy()) texts.push_back(popup->Label.Value());
            return texts;
        });
    }
    // The device does what its player does (a click, typing), with the device current.
    template <class Action>
    void On(std::size_t device, Action&& action) {
        devices[device].With(std::forward<Action>(action));
    }

    ~SocialTable() {
        for (std::size_t i = 0; i < kits.size(); ++i)
            devices[i].With([&] {
                kits[i].gifts.reset();
                kits[i].chat.reset();
            });
    }

private:
    struct Kit {
        std::unique_ptr<cardroom::Chat> chat;
        std::unique_ptr<GiftDialog> gifts;
    };
    std::deque<Kit> kits;
};

}  // namespace cardroom::test
