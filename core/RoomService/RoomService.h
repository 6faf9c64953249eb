#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Platform/Log.h"
#include "RoomService/RoomMessages.h"
#include "RoomService/RoomServiceListener.h"
#include "RoomService/RoomTransport.h"

namespace cardroom {

class DeviceContext;
class LocalRoomServer;
class PreferencesStore;

// The room service as the game code sees it: one per device, reached with RoomService::Instance() (the
// current device's) or RoomService::Of(device). Operations send requests and return at once; every result
// and event is queued and delivered to the listeners on the device's frame thread, before the frame's tasks
// run (DeviceContext::RunFrame). The view of the room (RoomProperties, members, master client) changes when
// a change is delivered, never when it is sent. Operations that cannot be sent in the current state return
// false; the create and join operations then also deliver their failure event (code InvalidState or
// NotConnected) so a screen waiting on them hears back.
class RoomService {
public:
    // Reconnecting: the connection dropped while in a room, and the service is getting back into it (below).
    enum class State { Disconnected, Connecting, InLobby, Joining, InRoom, Leaving, Reconnecting };
    using RemoteMethod = std::function<void(const RemoteCall& call)>;

    RoomService();
    ~RoomService();
    RoomService(const RoomService&) = delete;
    RoomService& operator=(const RoomService&) = delete;

    static RoomService& Of(DeviceContext& device);
    static RoomService& Instance();

    // The least severe of the service's own log lines that are written (Info: all of them).
    void SetLogLevel(cardroom::LogLevel level) { _logLevel = level; }

    // Where Connect goes: an in-process server, a WebSocket URL's connector. Without one, Connect fails.
    void SetConnector(std::shared_ptr<RoomConnector> connector);
    // Several servers of one deployment: connections go to the first, and after a connection is lost the
    // next one in the list is tried (round the list), so a player whose server went away reaches another.
    void SetConnectors(std::vector<std::shared_ptr<RoomConnector>> connectors);

    // A connection lost in a room (the network, the server going away) does not end the game: the service
    // says so (OnConnectionLost), keeps the room as last delivered, and tries every ReconnectDelay seconds,
    // each time on the next server, to connect again with its resume token and join the room by name,
    // which takes up the place the room holds for it. Back in the room, the room's properties changed
    // meanwhile arrive as one change (CatchingUp() true while it is delivered), then OnReconnected. When the
    // room no longer holds the place, or no attempt succeeded within the reconnection window, the room is
    // given up: OnDisconnected(ResumeFailed). Writes and calls made meanwhile are refused (false), as
    // outside a room; LeaveRoom gives the room up at once, with no event (the device is disconnected).
    static constexpr double ReconnectDelay = 1;
    // An attempt that has not got back into the room by then is given up for the next one.
    static constexpr double ResumeAttemptTimeout = 10;
    static constexpr double DefaultReconnectWindow = 60;
    // Seconds of the device's clock; the same as the service's reconnection window.
    void SetReconnectWindow(double seconds) { _reconnectWindow = seconds; }
    bool CatchingUp() const { return _catchingUp; }

    // The local network identity; takes effect at the next Connect.
    void SetLocalPlayerName(std::string id);
    // Where the resume token the service issued is kept between runs (RoomService::Of gives the device's
    // preferences): it is presented at every later connect of the same identity, which the service keeps
    // for whoever holds it.
    void SetTokenStore(PreferencesStore* store) { _tokenStore = store; }
    static constexpr std::string_view PrefsTokenIdentity = "roomServiceIdentity";
    static constexpr std::string_view PrefsResumeToken = "roomServiceToken";
    const std::string& LocalPlayerName() const { return _localPlayerName; }

    // Connects with the application version; OnConnectedToLobby follows, or OnDisconnected.
    bool Connect(const std::string& appVersion);
    // Ends the connection; OnDisconnected follows (not in offline mode, where no connection existed).
    void Disconnect();
    // On: a room simulated on this device by a private core, this device its only member and master client.
    // Leaves any online connection first; the device is in the offline lobby at once (no OnConnectedToLobby
    // or room list events offline), so CreateRoom may follow directly. Off: the offline room is gone;
    // Connect again to go online.
    void SetOfflineMode(bool offline);
    bool OfflineMode() const { return _offline; }

    State CurrentState() const { return _state; }
    bool IsConnected() const {
        return _state != State::Disconnected && _state != State::Connecting && _state != State::Reconnecting;
    }
    bool InRoom() const { return _state == State::InRoom; }

    // A null name lets the service pick a unique one.
    bool CreateRoom(std::optional<std::string> name, RoomOptions options);
    bool JoinRoom(const std::string& name);
    bool JoinRandomRoom(PropertyTable expectedProperties, std::int32_t maxPlayers);
    bool LeaveRoom();
    // The list last pushed by the service (lobby members only), in the service's order.
    const std::vector<RoomInfo>& GetRoomList() const { return _roomList; }
    // Asks the service to list only the rooms whose lobby-visible properties hold these values (and whose
    // maximum of players equals `maxPlayers` unless it is 0); the service holds a bounded number of entries
    // per member, so a client that shows a part of the rooms names it. Kept for later connections too.
    bool SetRoomListFilter(PropertyTable expectedProperties, std::int32_t maxPlayers);

    // Sends a change; with a non-empty `expected` it is applied only if every expected key holds its value
    // (an expected null: the key is absent). A lost compare-and-set changes nothing and is not shown; it is
    // counted and reported through OnRequestFailed.
    bool SetRoomProperties(PropertyTable properties, PropertyTable expected = {});
    bool SetRoomVisible(bool visible);
    bool SetRoomOpen(bool open);
    std::uint64_t RefusedWrites() const { return _refusedWrites; }

    // A request the service refused over its message rate was not read, so it is sent again once a back-off
    // has passed on the device's clock: the oldest refused request goes first, alone, and the others follow
    // in their order, in rounds twice as large as the last once it is answered, so that a service still over
    // its rate refuses a few requests, not all of them. The back-off starts at RetryBackoff seconds and
    // doubles while the refusals go on, up to MaxRetryBackoff. Requests made meanwhile wait behind the
    // refused ones. Any other refusal is final and reported through OnRequestFailed with the refused
    // request's type, also when the service could not name it.
    static constexpr double RetryBackoff = 0.25;
    static constexpr double MaxRetryBackoff = 8;
    // True while requests wait for a back-off to end.
    bool BackingOff() const { return _backingOff; }
    // Requests sent again after a refusal over the rate, and every request handed to a transport (retries
    // included): a client that must keep to a server's rate counts what it sent.
    std::uint64_t RetriedRequests() const { return _retriedRequests; }
    std::uint64_t SentRequests() const { return _sentRequests; }

    // The current room as delivered so far (empty outside a room).
    const PropertyTable& RoomProperties() const { return _room.properties; }
    const RoomSnapshot& CurrentRoom() const { return _room; }
    const std::vector<RoomMember>& Players() const { return _room.members; }
    std::vector<RoomMember> OtherPlayers() const;
    std::optional<RoomMember> MasterClient() const;
    bool IsMasterClient() const;
    // Hands the role to a member (the master client only) and sends everything queued at once, this request
    // included: it is what a pausing app does last.
    bool SetMasterClient(const RoomMember& member);
    // Sends whatever the transport has queued now (before the app pauses).
    void SendPendingMessages();

    // Remote calls: to every member, the sender included, or to one member by id.
    bool CallAll(const std::string& method, StringArray arguments);
    bool Call(const std::string& memberId, const std::string& method, StringArray arguments);
    // The handler of a method name on this device; a call to a name without one is logged and dropped.
    void SetRemoteMethod(const std::string& method, RemoteMethod handler);
    void RemoveRemoteMethod(const std::string& method);

    // Listeners get every event in the order they were added; adding or removing during delivery is safe.
    void AddListener(RoomServiceListener* listener);
    void RemoveListener(RoomServiceListener* listener);

    // Delivers what has arrived by `now`: called by the device's frame hook, and by tests.
    void DispatchPending(double now);

private:
    // A request with its place among this connection's requests.
    struct Request {
        std::uint64_t serial;
        ClientMessage message;
    };
    bool Send(ClientMessage message);
    void Transmit(Request request);
    // The oldest unanswered request that `answers` accepts has been handled, and so has every request before
    // it (the service answers in order); the answered request's place, if there was one. Events that another
    // member's request may also cause answer only the oldest request.
    template <class Predicate>
    std::optional<std::uint64_t> Answered(Predicate answers, bool onlyOldest = false);
    std::optional<std::uint64_t> AnsweredType(std::string_view type, bool onlyOldest = false);
    // A write of this device applied before the retry of an older one that was refused: the older one must
    // not put back what the newer one changed.
    void DropOverwritten(std::uint64_t serial, const PropertyTable& changes);
    void RetryLater(Request request);
    void SendRound();
    bool AllAnswered() const;
    void OpenConnection(RoomConnector& connector, const std::string& appVersion, const std::string& id);
    void CloseConnection();
    void Handle(const ServerMessage& message);
    void Handle(const Welcome& m);
    void Handle(const LobbyEntered& m);
    void Handle(const RoomListUpdate& m);
    void Handle(const RequestFailed& m);
    void NotifyFailure(const RequestFailed& m);
    void Handle(const JoinedRoom& m);
    void Handle(const LeftRoom& m);
    void Handle(const PropertiesChanged& m);
    void Handle(const PlayerEntered& m);
    void Handle(const PlayerLeft& m);
    void Handle(const MasterClientSwitched& m);
    void Handle(const RoomFlagsChanged& m);
    void Handle(const RemoteCall& m);
    void Handle(const Disconnected& m);
    RoomConnector* CurrentConnector() const;
    void NextServer();
    // The transport and everything in flight on it go; the room's view and the state stay.
    void DropTransport();
    bool Resumes(std::int32_t code) const;
    void BeginResume(std::int32_t code);
    void AttemptResume();
    void ResumeFailedAttempt();
    void GiveUpResume(std::int32_t code);
    void Resumed(const JoinedRoom& m);
    // Room events count only inside the room they belong to; true when this one does.
    bool Accept(std::uint64_t sequence);
    bool BeginJoin(std::string_view request);
    // Delivers an event from the device itself (a refused call, the end of a connection) with the others.
    void QueueLocal(std::function<void()> event);
    void WriteLog(cardroom::LogLevel level, const std::string& line) const;
    template <class Handler>
    void Notify(Handler&& handler);

    std::vector<std::shared_ptr<RoomConnector>> _connectors;
    std::size_t _currentConnector = 0;
    std::string _appVersion;
    // The room this device is getting back into after a lost connection.
    struct Resume {
        std::string room;
        double since = 0;
        double nextAttempt = 0;
        double attemptStarted = 0;
    };
    std::optional<Resume> _resume;
    double _reconnectWindow = DefaultReconnectWindow;
    bool _catchingUp = false;
    std::unique_ptr<LocalRoomServer> _offlineServer;
    std::unique_ptr<RoomTransport> _transport;
    std::shared_ptr<RoomInbox> _inbox;
    std::vector<std::function<void()>> _localEvents;
    std::string _localPlayerName;
    std::string _connectedId;  // the identity the current connection was made with
    std::string _resumeToken;
    std::string _tokenId;  // the identity the resume token belongs to
    PreferencesStore* _tokenStore = nullptr;
    bool _offline = false;
    bool _hooked = false;
    cardroom::LogLevel _logLevel = cardroom::LogLevel::Info;
    State _state = State::Disconnected;
    RoomSnapshot _room;
    std::vector<RoomInfo> _roomList;
    std::optional<SetRoomListFilterRequest> _listFilter;
    std::uint64_t _refusedWrites = 0;
    // What the service has not answered yet, oldest first: a refusal that names no request is the oldest's.
    std::deque<Request> _unanswered;
    std::deque<Request> _refused;  // sent again when the back-off ends, in their order, before ...
    std::deque<Request> _waiting;  // ... the requests made during it
    std::uint64_t _nextSerial = 0;
    bool _backingOff = false;
    bool _probing = false;  // a round of held requests is out; the next waits for its answers
    std::size_t _window = 1;
    double _now = 0;
    double _resumeAt = 0;
    double _backoff = RetryBackoff;
    std::uint64_t _retriedRequests = 0;
    std::uint64_t _sentRequests = 0;
    std::unordered_map<std::string, RemoteMethod> _methods;
    std::vector<RoomServiceListener*> _listeners;
    int _notifying = 0;
    bool _listenersRemoved = false;
};

}  // namespace cardroom
