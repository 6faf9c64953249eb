#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Elements.h"
#include "Utils/HideObjectOnEscape.h"
#include "Utils/RoomSingleton.h"

namespace cardroom {

// The room's chat: a panel that a toggle opens, the messages of everyone in the room in arrival order, and
// a field to write one. A message is a remote call to every member, the sender included, so the sender's
// own message comes back the same way as everyone else's. Messages last while the room screen is open;
// offline rooms have no chat. It belongs under the room screen, whose opening and closing it follows.
class Chat : public RoomSingleton<Chat> {
public:
    static constexpr std::string_view MethodReceiveMessage = "ReceiveMessage";
    // A few lines of the panel: far below what the room service takes in one remote call, even in
    // four-byte characters, so a message the field holds is never refused for its length.
    static constexpr int MaxMessageLength = 300;
    // The panel keeps the newest messages of a long evening, not all of them.
    static constexpr std::size_t MaxShownMessages = 200;

    Chat();
    ~Chat() override;

    // Sends the typed message, trimmed of surrounding white space, to every member; nothing when blank.
    void Send();
    // Shows a message as "sender: message" below the others, and marks it unread while the panel is closed.
    void ReceiveMessage(const std::string& message, const std::string& sender);
    void OnChatToggleChanged(bool isOn);
    bool IsOpen() const { return Panel.ActiveSelf(); }
    // The messages shown, oldest first (at most MaxShownMessages: the oldest give way).
    const std::vector<std::unique_ptr<Text>>& Messages() const { return _messages; }
    // Whether this device hides what the member writes (the mute switch on the member's seat).
    static bool IsMuted(const std::string& memberId);

    // A message the room service refused (other than one to a member who has gone) is lost: the writer
    // is told.
    void OnRequestFailed(const RequestFailed& failure) override;

    Toggle ChatToggle{"ChatToggle"};
    Image ChatImage{"ChatImage"};
    std::string ChatDefaultSprite = "chat";
    std::string ChatUnreadSprite = "chat-unread";
    // The panel: shown and taking pointer input only while the toggle is on.
    SceneObject Panel{"ChatPanel"};
    SceneObject MessagesParent{"MessagesParent"};
    Text MessageTemplate{"MessageTemplate"};
    InputField MessageInputField{"MessageInputField"};
    Button SendButton{"SendButton"};

private:
    void OnRoomScreenShown(bool shown);
    void RoomOpened();
    void RoomClosed();
    void OnRemoteMessage(const RemoteCall& call);

    CanvasGroup& _canvasGroup;
    // The back key closes the open panel rather than leaving the room.
    HideObjectOnEscape _backKey{Panel};
    std::vector<std::unique_ptr<Text>> _messages;
    std::size_t _received = 0;  // names the copies "Message0", "Message1" ... within one room
};

}  // namespace cardroom
