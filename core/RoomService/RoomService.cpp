/*
 * Runs the client side of a room-service connection as a state machine. Requests go out through
 * Send and Transmit; DispatchPending takes ready messages from the inbox and passes each to its
 * Handle overload, which updates the state and the copy of the room and then notifies listeners.
 * Sent requests stay in _unanswered until an event settles them, so that those refused over the
 * message rate can be sent again in rounds. A connection lost in a room is reopened by
 * AttemptResume while _room keeps the last known room. Offline mode takes the same path to a
 * private server.
 */
#include "RoomService/RoomService.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <utility>

#include "Network/TransportErrorCode.h"
#include "Platform/DeviceContext.h"
#include "Platform/Log.h"
#include "Platform/Preferences.h"
#include "RoomService/LocalRoomServer.h"
#include "RoomService/RoomErrorCode.h"

namespace cardroom {

namespace {

// The identity offline rooms use when the device has none yet.
constexpr const char* OfflineIdentity = "local";
constexpr const char* OfflineVersion = "offline";

// JoinedRoom does not tell which request led to it, so it settles any of these three.
bool IsJoin(const ClientMessage& request) {
    return std::holds_alternative<CreateRoomRequest>(request) ||
           std::holds_alternative<JoinRoomRequest>(request) ||
           std::holds_alternative<JoinRandomRoomRequest>(request);
}

// A call to one other member reaches that member alone: its sender hears nothing unless it is refused.
bool IsNeverAnswered(const ClientMessage& request, const std::string& self) {
    // A call to everyone, or to oneself, comes back as a RemoteCall and so does get an answer.
    const auto* call = std::get_if<RemoteCallRequest>(&request);
    return call && !call->target.empty() && call->target != self;
}

}  // namespace

RoomService::RoomService() = default;

RoomService::~RoomService() {
    CloseConnection();
}

RoomService& RoomService::Of(DeviceContext& device) {
    auto& service = device.Statics<RoomService>();
    // Of may be called many times for one device; the flag keeps the frame hook single, or one
    // frame would dispatch more than once.
    if (!service._hooked) {
        service._hooked = true;
        device.AddFrameHook([&service, &device] { service.DispatchPending(device.GetClock().Now()); });
        service.SetTokenStore(&device.Preferences());
    }
    return service;
}

RoomService& RoomService::Instance() {
    return Of(DeviceContext::Current());
}

// An open connection is left alone; the new connector counts when a connection is opened next.
void RoomService::SetConnector(std::shared_ptr<RoomConnector> connector) {
    _connectors.clear();
    if (connector) _connectors.push_back(std::move(connector));
    _currentConnector = 0;
}

void RoomService::SetConnectors(std::vector<std::shared_ptr<RoomConnector>> connectors) {
    // With null entries gone, CurrentConnector returns null only for an empty list.
    std::erase(connectors, nullptr);
    _connectors = std::move(connectors);
    _currentConnector = 0;
}

RoomConnector* RoomService::CurrentConnector() const {
    return _connectors.empty() ? nullptr : _connectors[_currentConnector % _connectors.size()].get();
}

void RoomService::NextServer() {
    if (!_connectors.empty()) _currentConnector = (_currentConnector + 1) % _connectors.size();
}

// An open connection keeps its identity in _connectedId; the new name counts when a connection is
// opened next.
void RoomService::SetLocalPlayerName(std::string id) {
    _localPlayerName = std::move(id);
}

// ---- Connection ----

bool RoomService::Connect(const std::string& appVersion) {
    if (_offline || _state != State::Disconnected) return false;
    RoomConnector* connector = CurrentConnector();
    // This refusal is reported through the queue, so OnDisconnected comes from DispatchPending and
    // not from inside the call.
    if (!connector || _localPlayerName.empty()) {
        QueueLocal([this] {
            Notify([](RoomServiceListener& l) { l.OnDisconnected(RoomErrorCode::NotConnected); });
        });
        return false;
    }
    _appVersion = appVersion;
    OpenConnection(*connector, appVersion, _localPlayerName);
    return true;
}

void RoomService::OpenConnection(RoomConnector& connector, const std::string& appVersion,
                                 const std::string& id) {
    _state = State::Connecting;
    _connectedId = id;
    _inbox = std::make_shared<RoomInbox>();
    _transport = connector.Open(_inbox);
    // The saved token is read only when the one in memory is for another identity, and taken only
    // if it was saved for this one. After an app restart this is how the device can still resume
    // its identity.
    if (_tokenId != id && _tokenStore && !_offline && _tokenStore->GetString(PrefsTokenIdentity, {}) == id) {
        _tokenId = id;
        _resumeToken = _tokenStore->GetString(PrefsResumeToken, {});
    }
    // The connect must go first, as the service refuses requests made before it. The filter holds
    // for one connection only, so it is sent again on each new one.
    Transmit({_nextSerial++, ConnectRequest{appVersion, id, _tokenId == id ? _resumeToken : std::string()}});
    if (_listFilter) Transmit({_nextSerial++, *_listFilter});
}

// Ends the connection and forgets the room without an event; the callers that owe listeners one
// send it themselves. A way back into the room goes through DropTransport instead, which leaves
// _room and _resume in place.
void RoomService::CloseConnection() {
    DropTransport();
    _state = State::Disconnected;
    _room = {};
    _resume.reset();
}

void RoomService::DropTransport() {
    if (_transport) _transport->Close();
    _transport.reset();
    // Each connection has an inbox object of its own, by which DispatchPending sees that a handler
    // ended the one it is reading.
    _inbox.reset();
    // Unanswered and held requests belong to this connection and are not carried over to the next.
    _unanswered.clear();
    _refused.clear();
    _waiting.clear();
    _backingOff = false;
    _probing = false;
    _window = 1;
    _backoff = RetryBackoff;
}

void RoomService::Disconnect() {
    if (_state == State::Disconnected) return;
    CloseConnection();
    if (_offline) return;  // the offline room had no network connection to lose
    QueueLocal([this] {
        Notify([](RoomServiceListener& l) { l.OnDisconnected(RoomErrorCode::ClientDisconnected); });
    });
}

void RoomService::SetOfflineMode(bool offline) {
    if (offline == _offline) return;
    if (offline) {
        // Runs while _offline is still false, so an online connection that ends here still yields
        // OnDisconnected.
        Disconnect();
        // Must be set before OpenConnection, which then does not read the saved token, and before
        // Handle(Welcome), which then does not overwrite it.
        _offline = true;
        _offlineServer = std::make_unique<LocalRoomServer>();
        if (_localPlayerName.empty()) _localPlayerName = OfflineIdentity;
        OpenConnection(*_offlineServer->ConnectorFor(nullptr), OfflineVersion, _localPlayerName);
        // The private core has answered already. Taking its welcome now puts the device in the offline lobby
        // at once, so a room can be created in the same frame; none of these answers makes an event offline.
        for (const auto& message : _inbox->TakeReady(0)) Handle(*message);
    } else {
        // The transport is closed before the server it leads to is destroyed.
        CloseConnection();
        _offlineServer.reset();
        _offline = false;
    }
}

void RoomService::SendPendingMessages() {
    if (_transport) _transport->Flush();
}

// True means that the request was sent or held, not that the service accepted it. During a
// back-off new requests queue up behind the refused ones. The serial is given here, so it records
// the order of the calls even for a request that goes out much later.
bool RoomService::Send(ClientMessage message) {
    if (!_transport) return false;
    Request request{_nextSerial++, std::move(message)};
    if (_backingOff)
        _waiting.push_back(std::move(request));
    else
        Transmit(std::move(request));
    return true;
}

// Sends at once, whether or not a back-off runs, and needs an open _transport. The request is kept
// because the service may refuse it unread, and only this copy then tells what it was.
void RoomService::Transmit(Request request) {
    ++_sentRequests;
    _transport->Send(request.message);
    _unanswered.push_back(std::move(request));
}

// ---- Answers and refusals over the rate ----

template <class Predicate>
std::optional<std::uint64_t> RoomService::Answered(Predicate answers, bool onlyOldest) {
    // Finds the request that an event answers and forgets it together with those sent before it,
    // which are taken as dealt with. Returns its serial, or nullopt when no request matches and
    // nothing is forgotten.
    auto it = _unanswered.begin();
    // For events that another member can cause too: only the oldest request that gets an answer
    // may match. With a call to another member and then a flags request waiting, the call is
    // passed over and the flags request matches.
    if (onlyOldest) {
        while (it != _unanswered.end() && IsNeverAnswered(it->message, _connectedId)) ++it;
        if (it == _unanswered.end() || !answers(it->message)) return std::nullopt;
    } else {
        it = std::find_if(it, _unanswered.end(), [&](const Request& r) { return answers(r.message); });
        if (it == _unanswered.end()) return std::nullopt;
    }
    const std::uint64_t serial = it->serial;
    _unanswered.erase(_unanswered.begin(), std::next(it));
    if (!_backingOff) _backoff = RetryBackoff;  // the service takes requests again
    return serial;
}

std::optional<std::uint64_t> RoomService::AnsweredType(std::string_view type, bool onlyOldest) {
    return Answered([type](const ClientMessage& request) { return TypeOf(request) == type; }, onlyOldest);
}

void RoomService::DropOverwritten(std::uint64_t serial, const PropertyTable& changes) {
    // Keeps a held write from undoing a newer one that went through. If write 5 {a: 1, b: 2} was
    // refused and write 7 {a: 3} applied, write 5 shrinks to {b: 2}; a write left with no keys is
    // dropped. Writes newer than `serial` stay whole.
    std::erase_if(_refused, [&](Request& older) {
        auto* write = std::get_if<SetRoomPropertiesRequest>(&older.message);
        if (!write || older.serial > serial) return false;
        for (const auto& [key, value] : changes) write->properties.Remove(key);
        return write->properties.Empty();
    });
}

void RoomService::RetryLater(Request request) {
    // Inserting by serial puts a request that is refused again ahead of younger ones, so retries
    // keep the order of the calls.
    const auto later =
        std::upper_bound(_refused.begin(), _refused.end(), request.serial,
                         [](std::uint64_t serial, const Request& r) { return serial < r.serial; });
    _refused.insert(later, std::move(request));
    // Several requests of one burst may be refused; the first refusal starts the wait and the
    // others just join the queue. A refusal while probing means that the service is still over its
    // rate, so a new wait begins and the window falls back to one.
    if (_backingOff && !_probing) return;  // the back-off runs already
    _probing = false;
    _window = 1;
    _backingOff = true;
    _resumeAt = _now + _backoff;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", _backoff);
    WriteLog(LogLevel::Info, std::string("Room service: over the service's message rate; sending again in ") +
                                 seconds + " s");
    // Repeated refusals wait RetryBackoff, then twice and four times as long, up to the maximum,
    // until Answered resets the wait outside a back-off.
    _backoff = std::min(_backoff * 2, MaxRetryBackoff);
}

// The next round of held requests, the refused ones first: `_window` of them that the service answers.
void RoomService::SendRound() {
    // Requests that get no answer are sent along but not counted. A round that leaves requests
    // held has therefore sent `_window` answerable ones, whose answers let DispatchPending start
    // the next. Seven answerable requests go out as rounds of 1, 2 and 4.
    std::size_t answered = 0;
    while (answered < _window && !(_refused.empty() && _waiting.empty())) {
        const bool retry = !_refused.empty();
        auto& from = retry ? _refused : _waiting;
        Request request = std::move(from.front());
        from.pop_front();
        _retriedRequests += retry;
        answered += !IsNeverAnswered(request.message, _connectedId);
        Transmit(std::move(request));
    }
    // Once nothing is held the back-off ends without waiting for the answers to this last round; a
    // refusal among them starts a new one.
    _probing = !(_refused.empty() && _waiting.empty());
    if (_probing) return;
    _backingOff = false;
    _window = 1;
}

bool RoomService::AllAnswered() const {
    // Without the exception, a call to one other member would hold up the next round, since
    // nothing comes back for it.
    return std::all_of(_unanswered.begin(), _unanswered.end(),
                       [this](const Request& r) { return IsNeverAnswered(r.message, _connectedId); });
}

// ---- Lobby ----

bool RoomService::BeginJoin(std::string_view request) {
    // The state moves on before the request is sent, so a second create or join is refused here
    // until the answer sets InRoom or InLobby.
    if (_state == State::InLobby) {
        _state = State::Joining;
        return true;
    }
    const std::int32_t code = IsConnected() ? RoomErrorCode::InvalidState : RoomErrorCode::NotConnected;
    // The caller gets false now and the matching failure event from a later DispatchPending.
    QueueLocal([this, failure = RequestFailed{std::string(request), code, "not in the lobby"}] {
        NotifyFailure(failure);
    });
    return false;
}

bool RoomService::CreateRoom(std::optional<std::string> name, RoomOptions options) {
    if (!BeginJoin(CreateRoomRequest::Type)) return false;
    return Send(CreateRoomRequest{std::move(name), std::move(options)});
}

bool RoomService::JoinRoom(const std::string& name) {
    if (!BeginJoin(JoinRoomRequest::Type)) return false;
    return Send(JoinRoomRequest{name});
}

bool RoomService::JoinRandomRoom(PropertyTable expectedProperties, std::int32_t maxPlayers) {
    if (!BeginJoin(JoinRandomRoomRequest::Type)) return false;
    return Send(JoinRandomRoomRequest{std::move(expectedProperties), maxPlayers});
}

bool RoomService::SetRoomListFilter(PropertyTable expectedProperties, std::int32_t maxPlayers) {
    SetRoomListFilterRequest filter{std::move(expectedProperties), maxPlayers};
    // A filter that is already set is not sent again, so no new full list arrives for it.
    if (_listFilter && _listFilter->expectedProperties == filter.expectedProperties &&
        _listFilter->maxPlayers == filter.maxPlayers)
        return true;
    // Kept even when Send finds no connection: OpenConnection sends it after the next connect.
    _listFilter = filter;
    if (_offline) return true;
    return Send(std::move(filter));
}

bool RoomService::LeaveRoom() {
    if (_state == State::Reconnecting) CloseConnection();  // the player gives the room up
    // After a reconnection was given up the state is Disconnected, so this returns false: no
    // request goes out and no OnLeftRoom follows.
    if (_state != State::InRoom) return false;
    _state = State::Leaving;
    return Send(LeaveRoomRequest{});
}

// ---- Room ----

bool RoomService::SetRoomProperties(PropertyTable properties, PropertyTable expected) {
    // _room.properties changes only when PropertiesChanged arrives, for the device's own writes
    // too; until then readers see the old values.
    if (_state != State::InRoom || properties.Empty()) return false;
    return Send(SetRoomPropertiesRequest{std::move(properties), std::move(expected)});
}

bool RoomService::SetRoomVisible(bool visible) {
    if (_state != State::InRoom) return false;
    return Send(SetRoomFlagsRequest{visible, std::nullopt});
}

bool RoomService::SetRoomOpen(bool open) {
    if (_state != State::InRoom) return false;
    return Send(SetRoomFlagsRequest{std::nullopt, open});
}

std::vector<RoomMember> RoomService::OtherPlayers() const {
    std::vector<RoomMember> others;
    // Compares with the identity of this connection, as _localPlayerName may have been set anew
    // since.
    for (const auto& m : _room.members)
        if (m.id != _connectedId) others.push_back(m);
    return others;
}

std::optional<RoomMember> RoomService::MasterClient() const {
    // Finds nobody outside a room, or while masterClient names a member whose PlayerLeft has been
    // handled and no MasterClientSwitched has followed yet.
    for (const auto& m : _room.members)
        if (m.id == _room.masterClient) return m;
    return std::nullopt;
}

bool RoomService::IsMasterClient() const {
    return _state == State::InRoom && _room.masterClient == _connectedId;
}

bool RoomService::SetMasterClient(const RoomMember& member) {
    if (!IsMasterClient() || !Send(SetMasterClientRequest{member.id})) return false;
    // The hand-over happens as the app pauses: it must leave now, with everything queued before it.
    _transport->Flush();
    return true;
}

bool RoomService::CallAll(const std::string& method, StringArray arguments) {
    if (_state != State::InRoom) return false;
    return Send(RemoteCallRequest{method, std::move(arguments), {}});
}

bool RoomService::Call(const std::string& memberId, const std::string& method, StringArray arguments) {
    if (_state != State::InRoom || memberId.empty()) return false;
    return Send(RemoteCallRequest{method, std::move(arguments), memberId});
}

void RoomService::SetRemoteMethod(const std::string& method, RemoteMethod handler) {
    _methods[method] = std::move(handler);
}

void RoomService::RemoveRemoteMethod(const std::string& method) {
    _methods.erase(method);
}

// ---- Listeners ----

void RoomService::AddListener(RoomServiceListener* listener) {
    if (std::find(_listeners.begin(), _listeners.end(), listener) == _listeners.end())
        _listeners.push_back(listener);
}

void RoomService::RemoveListener(RoomServiceListener* listener) {
    auto it = std::find(_listeners.begin(), _listeners.end(), listener);
    if (it == _listeners.end()) return;
    // Notify walks the list by index, so erasing now would shift a listener out of its turn; an
    // empty slot keeps the places.
    if (_notifying > 0) {
        *it = nullptr;  // compacted once delivery is over
        _listenersRemoved = true;
    } else {
        _listeners.erase(it);
    }
}

template <class Handler>
void RoomService::Notify(Handler&& handler) {
    ++_notifying;
    // Listeners added meanwhile hear from the next event on.
    const std::size_t count = _listeners.size();
    for (std::size_t i = 0; i < count; ++i)
        if (_listeners[i]) handler(*_listeners[i]);
    // The counter allows for a Notify inside a handler: only the outermost one may compact the
    // list.
    if (--_notifying == 0 && _listenersRemoved) {
        std::erase(_listeners, nullptr);
        _listenersRemoved = false;
    }
}

void RoomService::WriteLog(LogLevel level, const std::string& line) const {
    if (level < _logLevel) return;
    if (level == LogLevel::Error)
        Log::Error(line);
    else if (level == LogLevel::Warning)
        Log::Warning(line);
    else
        Log::Info(line);
}

void RoomService::QueueLocal(std::function<void()> event) {
    _localEvents.push_back(std::move(event));
}

// ---- Delivery ----

void RoomService::DispatchPending(double now) {
    _now = now;
    // Events that these handlers queue land in the emptied list and wait for the next call, so
    // they cannot disturb the loop.
    auto local = std::move(_localEvents);
    _localEvents.clear();
    for (auto& event : local) event();
    // Without a transport the next attempt is awaited; with one, an attempt is under way and has
    // ResumeAttemptTimeout to reach the room. Either branch may drop the connection, hence the
    // check of _inbox after it.
    if (_state == State::Reconnecting) {
        if (!_transport && now >= _resume->nextAttempt)
            AttemptResume();
        else if (_transport && now - _resume->attemptStarted >= ResumeAttemptTimeout)
            ResumeFailedAttempt();  // a server that took the connection but does not answer
    }
    if (!_inbox) return;
    const auto inbox = _inbox;
    for (const auto& message : inbox->TakeReady(now)) {
        if (_inbox != inbox) break;  // a handler ended this connection: the rest belongs to it
        Handle(*message);
        // A handler that closed the connection has also cleared _probing, so no round is sent
        // without a transport.
        if (_probing && AllAnswered()) {  // the service takes requests again
            _window *= 2;
            SendRound();
        }
    }
    // The wait is over: the first round tries a single answerable request.
    if (_backingOff && !_probing && now >= _resumeAt && _transport) SendRound();
}

void RoomService::Handle(const ServerMessage& message) {
    std::visit([this](const auto& m) { Handle(m); }, message);
}

// The offline room's private core issues tokens of its own; the online identity keeps the token it has.
void RoomService::Handle(const Welcome& m) {
    AnsweredType(ConnectRequest::Type);
    if (_offline) return;
    _tokenId = m.id;
    _resumeToken = m.resumeToken;
    if (!_tokenStore) return;
    _tokenStore->SetString(PrefsTokenIdentity, m.id);
    _tokenStore->SetString(PrefsResumeToken, m.resumeToken);
    _tokenStore->Save();
}

void RoomService::Handle(const LobbyEntered&) {
    if (_state == State::Reconnecting) {
        // Back with the identity: the room holds the place for it.
        Transmit({_nextSerial++, JoinRoomRequest{_resume->room}});
        return;
    }
    _state = State::InLobby;
    if (!_offline) Notify([](RoomServiceListener& l) { l.OnConnectedToLobby(); });
}

void RoomService::Handle(const RoomListUpdate& m) {
    if (m.full) {
        AnsweredType(SetRoomListFilterRequest::Type, true);  // a filter is answered by the list it gives
        _roomList.clear();
    }
    for (const auto& name : m.removed)
        std::erase_if(_roomList, [&](const RoomInfo& r) { return r.name == name; });
    // Entries stand in the service's order, newest first; a changed entry may have moved (a room that was
    // made anew under the same name).
    for (const auto& room : m.rooms) {
        std::erase_if(_roomList, [&](const RoomInfo& r) { return r.name == room.name; });
        // The first entry with a lower order marks the place: 6 goes between 9 and 4, and an entry
        // with none below it goes to the end.
        auto place = std::find_if(_roomList.begin(), _roomList.end(),
                                  [&](const RoomInfo& r) { return r.order < room.order; });
        _roomList.insert(place, room);
    }
    // While reconnecting the list is kept current but not announced.
    if (!_offline && _state != State::Reconnecting)
        Notify([this](RoomServiceListener& l) { l.OnRoomListUpdate(_roomList); });
}

void RoomService::Handle(const RequestFailed& received) {
    RequestFailed m = received;
    if (m.request.empty() && !_unanswered.empty()) {
        // The service refused a frame without reading it: the oldest request it has not answered.
        Request refused = std::move(_unanswered.front());
        _unanswered.pop_front();
        // Listeners hear nothing of this: the request is held and sent again, and a state such as
        // Joining stays as it is.
        if (m.code == RoomErrorCode::RateLimited) return RetryLater(std::move(refused));
        m.request = TypeOf(refused.message);
    } else {
        AnsweredType(m.request);
    }
    if (_state == State::Reconnecting) {
        // A node that died without a word still serves the place until its lease in the store runs out:
        // the place is there to take up, so the next attempt tries again (within the window).
        if (m.request == JoinRoomRequest::Type && m.code == RoomErrorCode::IdentityInUse) {
            WriteLog(LogLevel::Info, "Room service: the room still counts this member as on its old server");
            return ResumeFailedAttempt();
        }
        // The identity or the place is gone (the window passed, or someone else holds the token).
        if (m.request == ConnectRequest::Type || m.request == JoinRoomRequest::Type) {
            WriteLog(LogLevel::Warning, "Room service: " + m.request +
                                            " refused on the way back into the room: " +
                                            std::to_string(m.code) + " " + m.message);
            return GiveUpResume(RoomErrorCode::ResumeFailed);
        }
        return;
    }
    // Without an accepted connect no other request can succeed, so this is reported as a
    // disconnection and not as a failed request.
    if (m.request == ConnectRequest::Type) {
        CloseConnection();
        return Notify([&](RoomServiceListener& l) { l.OnDisconnected(m.code); });
    }
    const bool join = m.request == CreateRoomRequest::Type || m.request == JoinRoomRequest::Type ||
                      m.request == JoinRandomRoomRequest::Type;
    // The state is back in the lobby before listeners hear of the failure, so they can try another
    // room from the callback.
    if (join && _state == State::Joining) _state = State::InLobby;
    if (m.code == RoomErrorCode::ExpectedMismatch) ++_refusedWrites;
    NotifyFailure(m);
}

void RoomService::NotifyFailure(const RequestFailed& m) {
    if (m.request == CreateRoomRequest::Type)
        return Notify([&](RoomServiceListener& l) { l.OnCreateRoomFailed(m.code, m.message); });
    if (m.request == JoinRoomRequest::Type)
        return Notify([&](RoomServiceListener& l) { l.OnJoinRoomFailed(m.code, m.message); });
    if (m.request == JoinRandomRoomRequest::Type)
        return Notify([&](RoomServiceListener& l) { l.OnJoinRandomFailed(m.code, m.message); });
    if (m.code != RoomErrorCode::ExpectedMismatch)
        WriteLog(LogLevel::Warning,
                 "Room service refused " + m.request + ": " + std::to_string(m.code) + " " + m.message);
    Notify([&](RoomServiceListener& l) { l.OnRequestFailed(m); });
}

void RoomService::Handle(const JoinedRoom& m) {
    Answered(IsJoin);
    if (_state == State::Reconnecting) return Resumed(m);
    _state = State::InRoom;
    // The room is in place before either event; its creator gets both, OnCreatedRoom first.
    _room = m.room;
    if (m.created) Notify([](RoomServiceListener& l) { l.OnCreatedRoom(); });
    Notify([](RoomServiceListener& l) { l.OnJoinedRoom(); });
}

void RoomService::Handle(const LeftRoom&) {
    AnsweredType(LeaveRoomRequest::Type);
    _state = State::InLobby;
    _room = {};
    Notify([](RoomServiceListener& l) { l.OnLeftRoom(); });
}

bool RoomService::Accept(std::uint64_t sequence) {
    // Events that arrive after LeaveRoom was called are dropped. A gap in the numbers is logged
    // but the event is still applied: after 7, event 9 logs an error and 9 becomes the number to
    // count from.
    if (_state != State::InRoom) return false;
    if (sequence != _room.sequence + 1)
        WriteLog(LogLevel::Error,
                 "Room event " + std::to_string(sequence) + " after " + std::to_string(_room.sequence));
    _room.sequence = sequence;
    return true;
}

void RoomService::Handle(const PropertiesChanged& m) {
    // This comes before Accept, as the write is answered even when the event is dropped because
    // the device is leaving.
    if (m.writer == _connectedId)
        if (const auto serial = AnsweredType(SetRoomPropertiesRequest::Type); serial && !_refused.empty())
            DropOverwritten(*serial, m.changes);
    if (!Accept(m.sequence)) return;
    _room.properties.Merge(m.changes);
    Notify([&](RoomServiceListener& l) { l.OnRoomPropertiesChanged(m.changes); });
}

void RoomService::Handle(const PlayerEntered& m) {
    if (!Accept(m.sequence)) return;
    _room.members.push_back(m.member);
    Notify([&](RoomServiceListener& l) { l.OnPlayerEntered(m.member); });
}

void RoomService::Handle(const PlayerLeft& m) {
    if (!Accept(m.sequence)) return;
    // Id and number must both match, so an entry of the same identity from another arrival stays.
    std::erase(_room.members, m.member);
    Notify([&](RoomServiceListener& l) { l.OnPlayerLeft(m.member); });
}

void RoomService::Handle(const MasterClientSwitched& m) {
    AnsweredType(SetMasterClientRequest::Type, true);  // or a master client that left
    if (!Accept(m.sequence)) return;
    _room.masterClient = m.master.id;
    Notify([&](RoomServiceListener& l) { l.OnMasterClientSwitched(m.master); });
}

void RoomService::Handle(const RoomFlagsChanged& m) {
    AnsweredType(SetRoomFlagsRequest::Type, true);  // or another member's change
    if (!Accept(m.sequence)) return;
    _room.isVisible = m.isVisible;
    _room.isOpen = m.isOpen;
    Notify([](RoomServiceListener& l) { l.OnRoomFlagsChanged(); });
}

void RoomService::Handle(const RemoteCall& m) {
    // Other members' calls say nothing about this device's requests. The call is settled before
    // the state check, so one that returns while leaving is not left waiting.
    if (m.sender.id == _connectedId)
        Answered([this](const ClientMessage& request) {
            const auto* call = std::get_if<RemoteCallRequest>(&request);
            return call && !IsNeverAnswered(request, _connectedId);
        });
    if (_state != State::InRoom) return;
    if (auto it = _methods.find(m.method); it != _methods.end()) {
        const RemoteMethod handler = it->second;  // the handler may replace itself
        handler(m);
    } else {
        WriteLog(LogLevel::Warning, "Remote call to a method without a handler: " + m.method);
    }
    Notify([&](RoomServiceListener& l) { l.OnRemoteCall(m); });
}

void RoomService::Handle(const Disconnected& m) {
    // While reconnecting, whatever the code, a disconnection counts as one failed attempt.
    if (_state == State::Reconnecting) {
        WriteLog(LogLevel::Info, "Room service: no way back into the room yet: " + m.message);
        return ResumeFailedAttempt();
    }
    // Must be asked before CloseConnection, which clears the state and the room name that Resumes
    // looks at.
    if (Resumes(m.code)) return BeginResume(m.code);
    CloseConnection();
    // The next connection tries the next server.
    if (m.code == RoomErrorCode::ConnectionLost || m.code == RoomErrorCode::ServerShuttingDown) NextServer();
    Notify([&](RoomServiceListener& l) { l.OnDisconnected(m.code); });
}

// ---- Getting back into the room after a lost connection

// The network or the server went away, or the server sent the device off to join again (its store counted
// the player as gone, or lost the server's copy of the room); a connection that the service ended for a
// reason of its own (replaced by another, refused) is not taken up again.
bool RoomService::Resumes(std::int32_t code) const {
    return !_offline && _state == State::InRoom && !_room.name.empty() &&
           (code == RoomErrorCode::ConnectionLost || code == RoomErrorCode::ServerShuttingDown ||
            code == RoomErrorCode::SlowReader || code == RoomErrorCode::StoreUnavailable);
}

void RoomService::BeginResume(std::int32_t code) {
    // Only the transport goes: _room stays as listeners last saw it, for Resumed to compare with.
    DropTransport();
    _state = State::Reconnecting;
    // The reconnection window counts from this moment, across all attempts.
    _resume = Resume{_room.name, _now, _now};
    NextServer();
    WriteLog(LogLevel::Warning, "Room service: the connection was lost in room " + _room.name + " (" +
                                    std::to_string(code) + "); reconnecting");
    Notify([code](RoomServiceListener& l) { l.OnConnectionLost(code); });
}

void RoomService::AttemptResume() {
    if (_now - _resume->since >= _reconnectWindow) return GiveUpResume(RoomErrorCode::ResumeFailed);
    RoomConnector* connector = CurrentConnector();
    if (!connector) return GiveUpResume(RoomErrorCode::ResumeFailed);
    _resume->attemptStarted = _now;
    OpenConnection(*connector, _appVersion, _localPlayerName);
    // OpenConnection has set Connecting; the handlers must go on seeing Reconnecting, or
    // LobbyEntered would announce the lobby instead of joining the room again.
    _state = State::Reconnecting;
}

// This attempt found no server, or lost it before the room was reached: the next goes to the next server.
void RoomService::ResumeFailedAttempt() {
    DropTransport();
    NextServer();
    _resume->nextAttempt = _now + ReconnectDelay;
    // Gives up at once when the next attempt would come too late. With a window of 60 s and a
    // delay of 2 s, say, a failure 58 s after the loss is the last.
    if (_resume->nextAttempt - _resume->since >= _reconnectWindow) GiveUpResume(RoomErrorCode::ResumeFailed);
}

void RoomService::GiveUpResume(std::int32_t code) {
    // Logged first, as CloseConnection clears _resume.
    WriteLog(LogLevel::Warning, "Room service: could not get back into room " + _resume->room);
    CloseConnection();
    Notify([code](RoomServiceListener& l) { l.OnDisconnected(code); });
}

// The room as it is now replaces the one last delivered; what changed meanwhile arrives as one change.
void RoomService::Resumed(const JoinedRoom& m) {
    // Must be worked out before _room is replaced. Old {a: 1, b: 2} against new {a: 1, c: 3} gives
    // {c: 3, b: null}, where null stands for a key that is gone; the unchanged `a` is left out.
    PropertyTable changed;
    for (const auto& [key, value] : m.room.properties)
        if (!_room.properties.Contains(key) || !(_room.properties.Get(key) == value)) changed.Set(key, value);
    for (const auto& [key, value] : _room.properties)
        if (!m.room.properties.Contains(key)) changed.Set(key, PropertyValue{});
    _room = m.room;
    _state = State::InRoom;
    _resume.reset();
    WriteLog(LogLevel::Info, "Room service: back in room " + _room.name);
    if (!changed.Empty()) {
        // True during this one notification only, which sets the caught-up changes apart from live
        // ones.
        _catchingUp = true;
        Notify([&](RoomServiceListener& l) { l.OnRoomPropertiesChanged(changed); });
        _catchingUp = false;
    }
    // Comes last, with the room already replaced. Members who came or went meanwhile get no event
    // of their own, so listeners must read the member list again here.
    Notify([](RoomServiceListener& l) { l.OnReconnected(); });
}

}  // namespace cardroom
