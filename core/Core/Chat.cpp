/*
 * Carries chat messages between the members of a room and shows them in the panel. Send trims the
 * typed text and calls the members; a call arrives in OnRemoteMessage, which drops muted and blank
 * ones, settles the sender's name and hands over to ReceiveMessage. The remote method is
 * registered when the room screen appears and removed when it goes, and closing also clears the
 * messages.
 */
#include "Core/Chat.h"

#include "Core/Player.h"
#include "Core/Rum.h"
#include "Platform/Log.h"
#include "RoomService/RoomErrorCode.h"
#include "UI/Popup.h"

namespace cardroom {

namespace {

std::string Trimmed(std::string_view text) {
    constexpr std::string_view blank = " \t\r\n\f\v";
    // For "  hi " the first character kept is at 2 and the last at 3, so 3 - 2 + 1 = 2 characters
    // are copied. A blank text returns early, before npos could enter the sum.
    const auto first = text.find_first_not_of(blank);
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(blank) - first + 1));
}

// The seat of a member of the room, if the member has one.
Player* SeatOf(const std::string& memberId) {
    for (Player* player : Rum::Players())
        if (player->Id == memberId) return player;
    return nullptr;
}

}  // namespace

Chat::Chat() : RoomSingleton<Chat>("Chat"), _canvasGroup(Panel.AddBehaviour<CanvasGroup>()) {
    ChatToggle.SetParent(this);
    ChatImage.SetParent(&ChatToggle);
    Panel.SetParent(this);
    MessagesParent.SetParent(&Panel);
    MessageTemplate.SetParent(&Panel);
    MessageInputField.SetParent(&Panel);
    SendButton.SetParent(&Panel);
    MessageInputField.SetCharacterLimit(MaxMessageLength);
    ChatToggle.OnValueChanged.Connect([this](bool on) { OnChatToggleChanged(on); });
    SendButton.OnClick.Connect([this] { Send(); });
    MessageTemplate.SetActive(false);
    OnChatToggleChanged(false);
    // Turning the toggle off keeps it in step with the hidden panel; left on, its next press would
    // switch it off instead of opening the chat.
    _backKey.OnHide = [this] { ChatToggle.SetIsOn(false); };
    ActiveInHierarchyChanged.Connect([this](bool shown) { OnRoomScreenShown(shown); });
}

Chat::~Chat() {
    // The registered handler captures this object, so it must not outlive it.
    RoomService::Of(Device()).RemoveRemoteMethod(std::string(MethodReceiveMessage));
}

void Chat::OnRoomScreenShown(bool shown) {
    if (shown)
        RoomOpened();
    else
        RoomClosed();
}

void Chat::RoomOpened() {
    ChatToggle.SetIsOnWithoutNotify(false);
    OnChatToggleChanged(false);
    ChatToggle.SetActive(!RoomService::Of(Device()).OfflineMode());
    RoomService::Of(Device()).SetRemoteMethod(std::string(MethodReceiveMessage),
                                              [this](const RemoteCall& call) { OnRemoteMessage(call); });
}

void Chat::RoomClosed() {
    RoomService::Of(Device()).RemoveRemoteMethod(std::string(MethodReceiveMessage));
    ChatToggle.SetIsOnWithoutNotify(false);
    OnChatToggleChanged(false);
    // Each room starts with an empty chat.
    _messages.clear();
    _received = 0;
    MessageInputField.SetTextWithoutNotify("");
}

void Chat::OnChatToggleChanged(bool isOn) {
    // Opening the panel clears the unread mark, and closing it starts again from the default
    // picture.
    ChatImage.SetSprite(ChatDefaultSprite);
    Panel.SetActive(isOn);
    _canvasGroup.SetBlocksRaycasts(isOn);
}

void Chat::Send() {
    const std::string text = Trimmed(MessageInputField.Value());
    if (text.empty()) return;
    // Nothing is added to the panel here; the sender's own line appears when the call comes back.
    RoomService::Of(Device()).CallAll(std::string(MethodReceiveMessage), {text, Player::LocalUsername()});
    MessageInputField.SetText("");
}

void Chat::OnRemoteMessage(const RemoteCall& call) {
    if (IsMuted(call.sender.id)) return;
    // The text is trimmed again on arrival, since it comes from another client, and a call without
    // arguments counts as blank.
    const std::string message = Trimmed(call.arguments.empty() ? std::string() : call.arguments[0]);
    if (message.empty()) return;
    // The name of the sender's seat, where it has one: the service vouches for the sender's identity,
    // not for the name a client puts in its call.
    const Player* seat = SeatOf(call.sender.id);
    std::string sender = seat && !seat->Username.empty() ? seat->Username
                         : call.arguments.size() > 1     ? call.arguments[1]
                                                         : call.sender.id;
    ReceiveMessage(message, sender);
}

void Chat::ReceiveMessage(const std::string& message, const std::string& sender) {
    auto copy = std::make_unique<Text>("Message" + std::to_string(_received++));
    copy->SetTransform(MessageTemplate.Transform());
    copy->SetColor(MessageTemplate.Color());
    copy->SetText(sender + ": " + message);
    copy->SetParent(&MessagesParent);
    copy->SetActive(true);
    _messages.push_back(std::move(copy));
    // The limit is checked after adding, so the 201st message pushes out the first; _received
    // keeps counting, and names are not reused within a room.
    if (_messages.size() > MaxShownMessages) _messages.erase(_messages.begin());
    Log::Info("CHAT: " + sender + " wrote: " + message);
    if (!IsOpen()) ChatImage.SetSprite(ChatUnreadSprite);
}

bool Chat::IsMuted(const std::string& memberId) {
    const Player* seat = SeatOf(memberId);
    return seat && seat->MuteToggle.IsOn();
}

void Chat::OnRequestFailed(const RequestFailed& failure) {
    // Remote calls are the one kind of request handled here; other failures are left alone.
    if (!ActiveInHierarchy() || failure.request != RemoteCallRequest::Type ||
        failure.code == RoomErrorCode::NoSuchMember)
        return;
    Log::Warning("The room refused a message: " + std::to_string(failure.code) + " " + failure.message);
    Popup::ShowNew(failure.message);
}

}  // namespace cardroom
