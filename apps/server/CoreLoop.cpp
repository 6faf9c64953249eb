#include "CoreLoop.h"

#include <algorithm>
#include <iterator>

#include "Network/RoomProtocol.h"
#include "Network/TransportErrorCode.h"
#include "RoomService/LogText.h"
#include "ServerLog.h"

namespace cardroom::server {

// A message on its way to one or more connections, encoded when first sent.
struct CoreLoop::Encoded {
    explicit Encoded(ServerMessagePtr m) : message(std::move(m)) {}

    std::shared_ptr<const std::string> Text(const std::shared_ptr<Encoded>& self) {
        std::call_once(once, [this] { text = RoomProtocol::Encode(*message); });
        return {self, &text};
    }
    std::string Reason() const {
        const auto* end = std::get_if<Disconnected>(message.get());
        return end ? end->message : std::string();
    }

    ServerMessagePtr message;
    std::once_flag once;
    std::string text;
};

CoreLoop::CoreLoop(RoomServiceCoreOptions options, WebSocketServer& server, ServerLog& log,
                   std::chrono::milliseconds roomListInterval)
    : _core([&] {
          options.publishRoomListAtOnce = roomListInterval.count() == 0;
          options.log = [&log](std::string_view line) { log.Line(line); };
          return std::move(options);
      }()),
      _server(server),
      _log(log),
      _roomListInterval(roomListInterval),
      _maxErrors(_core.Limits().maxErrorsPerConnection),
      _maxPending(std::max<std::size_t>(_core.Limits().maxPendingRequests, 1)),
      _maxPendingPerLink(std::max<std::size_t>(_core.Limits().maxPendingPerConnection, 1)),
      _costRooms(std::max<std::size_t>(_core.Limits().requestCostRooms, 1)),
      _arriving(server.Loops()),
      _outgoing(server.Loops()) {}

CoreLoop::~CoreLoop() {
    Stop();
}

void CoreLoop::Open(std::shared_ptr<CoreLink> link) {
    Push(std::move(link), Opened{});
}

void CoreLoop::Receive(std::shared_ptr<CoreLink> link, ClientMessage message) {
    Push(std::move(link), std::move(message));
}

void CoreLoop::Refuse(std::shared_ptr<CoreLink> link, RequestFailed failure) {
    Push(std::move(link), std::move(failure));
}

void CoreLoop::Close(std::shared_ptr<CoreLink> link, std::string reason) {
    Push(std::move(link), Ended{std::move(reason)});
}

// What a loop reads while it works through its ready connections reaches the room thread in one batch,
// once the loop has done them all.
void CoreLoop::Push(std::shared_ptr<CoreLink> link, Event event) {
    ++link->pending;
    const std::size_t loop = link->loop;
    std::vector<Item>& arriving = _arriving[loop];
    arriving.push_back({std::move(link), std::move(event)});
    if (arriving.size() == 1) _server.Post(loop, [this, loop] { Hand(loop); });
}

bool CoreLoop::Congested(const CoreLink& link) const {
    return _pending >= _maxPending || link.pending >= _maxPendingPerLink;
}

void CoreLoop::Throttle(const std::shared_ptr<CoreLink>& link) {
    if (!Congested(*link) || link->paused.exchange(true)) return;
    link->peer->PauseReading();
    // The room thread may have caught up before it could see the pause; then nobody else resumes it.
    if (!Congested(*link) && link->paused.exchange(false)) link->peer->ResumeReading();
}

// Counted down before the pause is looked at, so that either this or Throttle's second look resumes.
void CoreLoop::Handled(const std::shared_ptr<CoreLink>& link) {
    --link->pending;
    if (link->paused && (_pausedLinks.empty() || _pausedLinks.back() != link)) {
        if (std::find(_pausedLinks.begin(), _pausedLinks.end(), link) == _pausedLinks.end()) {
            _pausedLinks.push_back(link);
            ++_pauses;
        }
    }
}

void CoreLoop::ResumeCaughtUp() {
    std::erase_if(_pausedLinks, [this](const std::shared_ptr<CoreLink>& link) {
        if (!link->paused) return true;
        if (Congested(*link)) return false;
        if (link->paused.exchange(false)) link->peer->ResumeReading();
        return true;
    });
}

void CoreLoop::Hand(std::size_t loop) {
    std::vector<Item>& arriving = _arriving[loop];
    // Counted per batch: every connection's messages pass through this one counter.
    _pending += arriving.size();
    bool wake = false;
    {
        std::lock_guard guard(_lock);
        if (_queue.empty()) {
            _queue.swap(arriving);
        } else {
            std::move(arriving.begin(), arriving.end(), std::back_inserter(_queue));
            arriving.clear();
        }
        wake = _waiting;
        _waiting = false;
    }
    if (wake) _wake.notify_one();
}

void CoreLoop::Post(std::function<void()> work) {
    bool wake = false;
    {
        std::lock_guard guard(_lock);
        _tasks.push_back(std::move(work));
        wake = _waiting;
        _waiting = false;
    }
    if (wake) _wake.notify_one();
}

void CoreLoop::Start() {
    _thread = std::thread([this] { Run(); });
}

void CoreLoop::Stop() {
    {
        std::lock_guard guard(_lock);
        _stopping = true;
    }
    _wake.notify_one();
    if (_thread.joinable()) _thread.join();
}

// The core's windows (logins, held places, remembered identities) end about once a second even when
// nobody sends anything.
constexpr std::chrono::seconds TickInterval{1};

void CoreLoop::Run() {
    using Clock = std::chrono::steady_clock;
    auto nextPublish = Clock::now() + _roomListInterval;
    auto nextTick = Clock::now() + TickInterval;
    std::vector<Item> work;
    std::vector<std::function<void()>> tasks;
    for (;;) {
        bool stopping = false;
        {
            std::unique_lock lock(_lock);
            if (_queue.empty() && _tasks.empty() && !_stopping) {
                _waiting = true;
                const auto until = _roomListInterval.count() > 0 ? std::min(nextPublish, nextTick) : nextTick;
                _wake.wait_until(lock, until);
                _waiting = false;
            }
            work.swap(_queue);
            tasks.swap(_tasks);
            stopping = _stopping && work.empty();
        }
        for (auto& task : tasks) task();
        if (!tasks.empty()) {
            _core.Tick();
            EndTooManyErrors();
        }
        tasks.clear();
        for (Item& item : work) {
            Handle(item);
            Handled(item.link);
        }
        _pending -= work.size();
        EndTooManyErrors();  // before the items (and with them the last hold on ended links) go
        work.clear();
        if (Clock::now() >= nextTick) {
            _core.Tick();
            EndTooManyErrors();
            nextTick = Clock::now() + TickInterval;
        }
        ResumeCaughtUp();
        if (_roomListInterval.count() > 0 && Clock::now() >= nextPublish) {
            _core.PublishRoomList();
            nextPublish = Clock::now() + _roomListInterval;
        }
        CopyStats();  // before the answers go out, so a client that has its answer sees the counts too
        Flush();
        if (stopping) return;
    }
}

RoomServerStats CoreLoop::Stats() const {
    std::lock_guard guard(_lock);
    return _stats;
}

void CoreLoop::CopyStats() {
    const RoomServiceStats& core = _core.Stats();
    std::lock_guard guard(_lock);
    _stats.connections = _core.ConnectionCount();
    _stats.rooms = _core.RoomCount();
    _stats.appliedWrites = core.appliedWrites;
    _stats.refusedWrites = core.refusedWrites;
    _stats.deliveries = core.deliveries;
    _stats.refusedRequests = core.refusedRequests;
    _stats.roomsExamined = core.roomsExamined;
    _stats.readingPauses = _pauses;
}

void CoreLoop::Handle(Item& item) {
    CoreLink& link = *item.link;
    if (std::holds_alternative<Opened>(item.event)) return OpenInCore(item.link);
    if (!link.open || link.ended) return;
    if (auto* ended = std::get_if<Ended>(&item.event)) {
        link.ended = true;
        _log.Line("connection " + std::to_string(link.id) + " (" + link.peer->Remote() +
                  ") ended: " + LogText(ended->reason));
        _core.Close(link.id);
        return;
    }
    if (auto* failure = std::get_if<RequestFailed>(&item.event)) {
        _log.Line("refused " +
                  (failure->request.empty() ? std::string("a frame") : LogText(failure->request)) +
                  " from connection " + std::to_string(link.id) + ": " + std::to_string(failure->code) + " " +
                  LogText(failure->message, 2 * LogTextCap));
        Send(link, std::make_shared<const ServerMessage>(std::move(*failure)));
        CountError(link);
        return;
    }
    _core.Receive(link.id, std::move(std::get<ClientMessage>(item.event)));
    if (const std::uint64_t work = _core.WorkOfLastRequest(); work >= _costRooms)
        link.owed += work / _costRooms;
}

void CoreLoop::OpenInCore(const std::shared_ptr<CoreLink>& link) {
    // The link outlives the core's connection: whoever ends the connection in the core holds it. A raw
    // pointer keeps the sink small enough for std::function to hold without an allocation.
    // A refused connection has been sent its Disconnected through the sink, which ends the link.
    auto id = _core.Open([this, raw = link.get()](const ServerMessagePtr& message) { Sink(*raw, message); },
                         link->peer->Address());
    if (!id) return;
    link->id = *id;
    link->open = true;
}

void CoreLoop::Sink(CoreLink& link, const ServerMessagePtr& message) {
    if (std::holds_alternative<Disconnected>(*message)) {
        // The core has already let go of this connection (its identity was resumed elsewhere).
        link.ended = true;
        return Send(link, message, true);
    }
    Send(link, message);
    if (const auto* failure = std::get_if<RequestFailed>(message.get())) {
        if (failure->code == RoomErrorCode::BadRequest || failure->code == RoomErrorCode::IdentityInUse)
            CountError(link);
    }
}

void CoreLoop::CountError(CoreLink& link) {
    if (++link.errors == _maxErrors + 1) _overErrorLimit.push_back(&link);
}

// The core may not be called from inside its sinks, so connections over the error limit end here, after
// the request that tipped them over.
void CoreLoop::EndTooManyErrors() {
    for (CoreLink* link : _overErrorLimit) {
        if (link->ended) continue;
        link->ended = true;
        const std::string why = "more than " + std::to_string(_maxErrors) + " refused messages";
        _log.Line("connection " + std::to_string(link->id) + " (" + link->peer->Remote() +
                  ") closed: " + why);
        _core.Close(link->id);
        Send(*link, std::make_shared<const ServerMessage>(Disconnected{RoomErrorCode::TooManyErrors, why}),
             true);
    }
    _overErrorLimit.clear();
}

void CoreLoop::Send(CoreLink& link, ServerMessagePtr message, bool closeAfter) {
    _outgoing[link.loop].push_back({link.peer, EncodedFor(std::move(message)), closeAfter});
}

// The core hands one shared message to every member it goes to, one after the other, and keeps a few
// answers that it gives again and again (a lost compare-and-set): the last messages sent keep their
// encoding. Holding a message here also keeps its address from being reused by a newer one.
const std::shared_ptr<CoreLoop::Encoded>& CoreLoop::EncodedFor(ServerMessagePtr message) {
    for (auto& [sent, encoded] : _recent)
        if (sent == message) return encoded;
    auto& slot = _recent[_nextRecent];
    _nextRecent = (_nextRecent + 1) % _recent.size();
    slot.second = std::make_shared<Encoded>(message);
    slot.first = std::move(message);
    return slot.second;
}

void CoreLoop::Flush() {
    for (std::size_t loop = 0; loop < _outgoing.size(); ++loop) {
        if (_outgoing[loop].empty()) continue;
        _server.Post(loop, [batch = std::move(_outgoing[loop])] {
            for (const Outgoing& out : batch) {
                out.peer->Send(out.message->Text(out.message));
                if (out.closeAfter) out.peer->Close(out.message->Reason());
            }
        });
        _outgoing[loop] = {};
    }
}

}  // namespace cardroom::server
