// The only server file that includes Beast: the rest of the server sees WebSocketServer.h.
#include "WebSocketServer.h"

#include <utility>  // Asio 1.74 uses std::exchange without including it

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/ssl/stream.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <optional>
#include <stdexcept>
#include <thread>

namespace cardroom::server {

namespace asio = boost::asio;
namespace ssl = asio::ssl;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using beast::error_code;

namespace {

struct IoLoop;

// What a loop knows of its sessions: an intrusive list, so that keeping track costs no allocation.
class SessionLink {
public:
    virtual ~SessionLink() = default;
    virtual void ShutDown() = 0;

    SessionLink* next = nullptr;
    SessionLink* previous = nullptr;
};

// One event loop with its thread and the sessions living on it (touched only on that thread).
struct IoLoop {
    std::size_t index = 0;
    asio::io_context context{1};
    asio::executor_work_guard<asio::io_context::executor_type> work{context.get_executor()};
    SessionLink* sessions = nullptr;
    bool shuttingDown = false;

    void Link(SessionLink* s) {
        s->next = sessions;
        if (sessions) sessions->previous = s;
        sessions = s;
    }
    void Unlink(SessionLink* s) {
        if (s->previous)
            s->previous->next = s->next;
        else
            sessions = s->next;
        if (s->next) s->next->previous = s->previous;
        s->next = s->previous = nullptr;
    }
};

// A peer that is gone (its host down, the network cut) is noticed in about `seconds`: probes after half of
// it, and unacknowledged data given up after all of it.
void KeepAlive(int fd, int seconds) {
    const int on = 1, idle = std::max(1, seconds / 2), interval = std::max(1, seconds / 6), probes = 3;
    const unsigned timeout = static_cast<unsigned>(seconds) * 1000;
    ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes);
    ::setsockopt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &timeout, sizeof timeout);
}

std::string RemoteOf(const tcp::socket& socket) {
    error_code ec;
    const auto remote = socket.remote_endpoint(ec);
    return ec ? std::string("?") : remote.address().to_string() + ":" + std::to_string(remote.port());
}

}  // namespace

struct WebSocketServer::Impl {
    WebSocketServerOptions options;
    PeerAcceptor acceptor;
    std::vector<std::unique_ptr<IoLoop>> loops;
    std::unique_ptr<tcp::acceptor> listener;
    std::unique_ptr<ssl::context> tls;
    std::atomic<std::size_t> connections{0};
    std::atomic<bool> stopping{false};
    std::size_t nextLoop = 0;

    void Accept();
    template <bool Secure>
    void StartSession(IoLoop& loop, tcp::socket socket);
    void Log(const std::string& line) const {
        if (options.log) options.log(line);
    }
};

namespace {

template <bool Secure>
using WsStream = websocket::stream<std::conditional_t<Secure, ssl::stream<tcp::socket>, tcp::socket>, false>;

// One connection from its TCP accept to its end. Reading: an idle connection waits with nothing but a
// small inline buffer; a message is allocated once its first bytes are here. Writing: frames queue up to
// a bound, beyond which the reader is too slow and the connection is dropped.
template <bool Secure>
class Session final : public SessionLink, public Peer, public std::enable_shared_from_this<Session<Secure>> {
public:
    Session(WebSocketServer::Impl& server, IoLoop& loop, tcp::socket socket)
        : _server(server),
          _loop(loop),
          _remote(RemoteOf(socket)),
          _ws(MakeStream(server, std::move(socket))) {}

    void Start() {
        _loop.Link(this);
        error_code ignored;
        Socket().set_option(tcp::no_delay(true), ignored);
        KeepAlive(Socket().native_handle(), _server.options.idleSeconds);
        if constexpr (Secure)
            StartTls();
        else
            StartWebSocket();
    }

    void Send(std::shared_ptr<const std::string> text) override {
        OnLoop([this, text = std::move(text)]() mutable { Enqueue(std::move(text)); });
    }

    void Close(const std::string& reason) override {
        OnLoop([this, reason] { CloseWith(websocket::close_code::policy_error, reason); });
    }

    std::size_t Loop() const override { return _loop.index; }
    const std::string& Remote() const override { return _remote; }

    void ShutDown() override {
        if (_handler && !_server.options.farewell.empty())
            Enqueue(std::make_shared<const std::string>(_server.options.farewell));
        CloseWith(websocket::close_code::going_away, "server shutting down");
    }

private:
    static WsStream<Secure> MakeStream(WebSocketServer::Impl& server, tcp::socket socket) {
        if constexpr (Secure)
            return WsStream<Secure>(std::move(socket), *server.tls);
        else
            return WsStream<Secure>(std::move(socket));
    }

    tcp::socket& Socket() { return beast::get_lowest_layer(_ws); }

    template <class F>
    void OnLoop(F&& work) {
        if (_loop.context.get_executor().running_in_this_thread()) return work();
        asio::post(_loop.context,
                   [self = this->shared_from_this(), work = std::forward<F>(work)]() mutable { work(); });
    }

    // The TLS handshake has a timer of its own, released once it is done; the WebSocket stream times the
    // rest.
    void StartTls() {
        _tlsTimer = std::make_unique<asio::steady_timer>(_loop.context, std::chrono::seconds(10));
        _tlsTimer->async_wait([self = this->shared_from_this()](error_code ec) {
            if (!ec && !self->_finished) self->Drop("TLS handshake timed out");
        });
        if constexpr (Secure) {
            _ws.next_layer().async_handshake(ssl::stream_base::server,
                                             [self = this->shared_from_this()](error_code ec) {
                                                 self->_tlsTimer.reset();
                                                 if (ec) return self->Refuse("TLS handshake failed", ec);
                                                 self->StartWebSocket();
                                             });
        }
    }

    void StartWebSocket() {
        if (_finished) return;
        // The opening and closing handshakes are timed here; a quiet connection is watched by the kernel's
        // keep-alive (KeepAlive), which holds no timer and no ping per connection in this process.
        auto timeouts = websocket::stream_base::timeout::suggested(beast::role_type::server);
        timeouts.handshake_timeout = std::chrono::seconds(10);
        timeouts.idle_timeout = websocket::stream_base::none();
        timeouts.keep_alive_pings = false;
        _ws.set_option(timeouts);
        _ws.read_message_max(_server.options.maxFrame *
                             std::max<std::size_t>(_server.options.hardFrameFactor, 1));
        _ws.auto_fragment(false);
        _ws.async_accept([self = this->shared_from_this()](error_code ec) { self->Accepted(ec); });
    }

    void Refuse(const char* what, const error_code& ec) {
        _server.Log("connection from " + _remote + " refused: " + what + ": " + ec.message());
        Drop(what);
    }

    void Accepted(const error_code& ec) {
        if (ec) return Refuse("handshake failed", ec);
        if (_loop.shuttingDown) return ShutDown();
        _handler = _server.acceptor(this->shared_from_this());
        if (!_handler) return CloseWith(websocket::close_code::try_again_later, "server full");
        ReadHead();
    }

    void ReadHead() {
        _ws.async_read_some(asio::buffer(_head),
                            [self = this->shared_from_this()](error_code ec, std::size_t n) {
                                if (ec) return self->Finish(self->Reason(ec));
                                self->_message.assign(self->_head.data(), n);
                                self->_received = n;
                                self->Continue();
                            });
    }

    void Continue() {
        if (_ws.is_message_done()) return Deliver();
        const std::size_t limit = _server.options.maxFrame;
        if (_received > limit) return Skip();
        const std::size_t have = _message.size();
        const std::size_t chunk = std::clamp<std::size_t>(_ws.read_size_hint(4096), 1, limit + 1 - have);
        _message.resize(have + chunk);
        _ws.async_read_some(asio::buffer(_message.data() + have, chunk),
                            [self = this->shared_from_this(), have](error_code ec, std::size_t n) {
                                if (ec) return self->Finish(self->Reason(ec));
                                self->_message.resize(have + n);
                                self->_received += n;
                                self->Continue();
                            });
    }

    // Reads the rest of an oversized frame into a scratch buffer and forgets it.
    void Skip() {
        _message.resize(16 * 1024);
        _ws.async_read_some(asio::buffer(_message),
                            [self = this->shared_from_this()](error_code ec, std::size_t n) {
                                if (ec) return self->Finish(self->Reason(ec));
                                self->_received += n;
                                self->Continue();
                            });
    }

    void Deliver() {
        if (_closing || !_handler) return;
        if (_received > _server.options.maxFrame)
            _handler->Refused(FrameFault::TooLarge, _received);
        else if (!_ws.got_text())
            _handler->Refused(FrameFault::Binary, _received);
        else
            _handler->Received(std::move(_message));
        _message = std::string();
        if (!_closing) ReadHead();
    }

    void Enqueue(std::shared_ptr<const std::string> text) {
        if (_closing || _finished) return;
        _queuedBytes += text->size();
        // The end of the connection is logged with this reason.
        if (_queuedBytes > _server.options.maxQueuedBytes) return Drop("dropped: it reads too slowly");
        _queue.push_back(std::move(text));
        if (!_writing) WriteNext();
    }

    // Frames queued while one is being written go out one after the other; the queue's storage is given
    // back once it runs dry, so a quiet connection holds none.
    void WriteNext() {
        if (_sendIndex == _sending.size()) {
            _sending.clear();
            _sendIndex = 0;
            if (_queue.empty()) {
                _sending.shrink_to_fit();
                _queue.shrink_to_fit();
                if (_closing) StartClose();
                return;
            }
            _sending.swap(_queue);
        }
        _writing = true;
        _ws.async_write(asio::buffer(*_sending[_sendIndex]),
                        [self = this->shared_from_this()](error_code ec, std::size_t) { self->Written(ec); });
    }

    void Written(const error_code& ec) {
        _writing = false;
        if (_finished) return;
        _queuedBytes -= _sending[_sendIndex]->size();
        _sending[_sendIndex++].reset();
        if (ec) return Finish(Reason(ec));
        WriteNext();
    }

    void CloseWith(websocket::close_code code, const std::string& reason) {
        if (_closing || _finished) return;
        _closing = true;
        _closeCode = code;
        _closeReason = reason.substr(0, 120);
        if (!_ws.is_open()) return Drop(reason);
        if (!_writing) StartClose();
    }

    void StartClose() {
        if (_closeStarted) return;
        _closeStarted = true;
        _ws.async_close(websocket::close_reason(_closeCode, _closeReason),
                        [self = this->shared_from_this()](error_code) { self->Finish(self->_closeReason); });
    }

    void Drop(const std::string& reason) {
        _closing = true;
        error_code ignored;
        Socket().shutdown(tcp::socket::shutdown_both, ignored);
        Socket().close(ignored);
        Finish(reason);
    }

    std::string Reason(const error_code& ec) const {
        if (ec == websocket::error::closed) return "closed by the client";
        if (ec == websocket::error::message_too_big) return "frame too large";
        if (ec == beast::error::timeout) return "timed out";
        return ec.message();
    }

    void Finish(const std::string& reason) {
        if (_finished) return;
        _finished = true;
        _queue.clear();
        _sending.clear();
        _tlsTimer.reset();
        _loop.Unlink(this);
        if (_handler) _handler->Closed(_closeReason.empty() ? reason : _closeReason);
        _handler.reset();
        --_server.connections;
        if (_loop.shuttingDown && !_loop.sessions) _loop.work.reset();
    }

    WebSocketServer::Impl& _server;
    IoLoop& _loop;
    std::string _remote;
    WsStream<Secure> _ws;
    std::unique_ptr<PeerHandler> _handler;
    std::unique_ptr<asio::steady_timer> _tlsTimer;
    std::array<char, 32> _head{};
    std::string _message;
    std::size_t _received = 0;  // bytes of the current frame, also those skipped
    std::vector<std::shared_ptr<const std::string>> _queue;
    std::vector<std::shared_ptr<const std::string>> _sending;
    std::size_t _sendIndex = 0;
    std::size_t _queuedBytes = 0;
    websocket::close_code _closeCode = websocket::close_code::normal;
    std::string _closeReason;  // set once closing; the closing handshake's reason
    bool _writing = false;
    bool _closing = false;
    bool _closeStarted = false;
    bool _finished = false;
};

std::unique_ptr<ssl::context> TlsContext(const WebSocketServerOptions& options) {
    if (options.certificateFile.empty()) return nullptr;
    auto context = std::make_unique<ssl::context>(ssl::context::tls_server);
    context->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 | ssl::context::no_sslv3 |
                         ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1 | ssl::context::single_dh_use);
    // Idle TLS connections give their record buffers back.
    SSL_CTX_set_mode(context->native_handle(), SSL_MODE_RELEASE_BUFFERS);
    error_code ec;
    context->use_certificate_chain_file(options.certificateFile, ec);
    if (ec)
        throw std::runtime_error("cannot use the certificate " + options.certificateFile + ": " +
                                 ec.message());
    context->use_private_key_file(options.keyFile, ssl::context::pem, ec);
    if (ec) throw std::runtime_error("cannot use the key " + options.keyFile + ": " + ec.message());
    if (SSL_CTX_check_private_key(context->native_handle()) != 1)
        throw std::runtime_error("the key " + options.keyFile + " does not belong to the certificate");
    return context;
}

}  // namespace

template <bool Secure>
void WebSocketServer::Impl::StartSession(IoLoop& loop, tcp::socket socket) {
    std::make_shared<Session<Secure>>(*this, loop, std::move(socket))->Start();
}

void WebSocketServer::Impl::Accept() {
    IoLoop& target = *loops[nextLoop++ % loops.size()];
    listener->async_accept(target.context, [this, &target](error_code ec, tcp::socket socket) {
        if (stopping) return;
        if (!ec) {
            if (connections >= options.maxConnections) {
                Log("connection from " + RemoteOf(socket) + " refused: the server holds its maximum of " +
                    std::to_string(options.maxConnections) + " connections");
            } else {
                ++connections;
                asio::post(target.context, [this, &target, s = std::move(socket)]() mutable {
                    if (tls)
                        StartSession<true>(target, std::move(s));
                    else
                        StartSession<false>(target, std::move(s));
                });
            }
        } else if (ec != asio::error::operation_aborted) {
            Log("accept failed: " + ec.message());
        }
        Accept();
    });
}

WebSocketServer::WebSocketServer(WebSocketServerOptions options, PeerAcceptor acceptor)
    : _impl(std::make_unique<Impl>()) {
    _impl->options = std::move(options);
    _impl->acceptor = std::move(acceptor);
    _impl->tls = TlsContext(_impl->options);
    for (int i = 0; i < std::max(_impl->options.threads, 1); ++i) {
        _impl->loops.push_back(std::make_unique<IoLoop>());
        _impl->loops.back()->index = static_cast<std::size_t>(i);
    }
    error_code ec;
    const auto address = asio::ip::make_address(_impl->options.address, ec);
    if (ec) throw std::runtime_error("cannot listen on '" + _impl->options.address + "': not an IP address");
    const tcp::endpoint endpoint(address, _impl->options.port);
    _impl->listener = std::make_unique<tcp::acceptor>(_impl->loops.front()->context);
    _impl->listener->open(endpoint.protocol(), ec);
    if (!ec) _impl->listener->set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) _impl->listener->bind(endpoint, ec);
    if (!ec) _impl->listener->listen(asio::socket_base::max_listen_connections, ec);
    if (ec)
        throw std::runtime_error("cannot listen on " + _impl->options.address + ":" +
                                 std::to_string(_impl->options.port) + ": " + ec.message());
    _impl->Accept();
}

WebSocketServer::~WebSocketServer() = default;

std::uint16_t WebSocketServer::Port() const {
    return _impl->listener->local_endpoint().port();
}

bool WebSocketServer::Secure() const {
    return _impl->tls != nullptr;
}

std::string WebSocketServer::Url() const {
    const std::string& address = _impl->options.address;
    const bool v6 = address.find(':') != std::string::npos;
    return std::string(Secure() ? "wss://" : "ws://") + (v6 ? "[" + address + "]" : address) + ":" +
           std::to_string(Port());
}

void WebSocketServer::Run() {
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < _impl->loops.size(); ++i)
        threads.emplace_back([loop = _impl->loops[i].get()] { loop->context.run(); });
    _impl->loops.front()->context.run();
    for (auto& thread : threads) thread.join();
}

void WebSocketServer::Shutdown() {
    if (_impl->stopping.exchange(true)) return;
    asio::post(_impl->loops.front()->context, [impl = _impl.get()] {
        error_code ignored;
        impl->listener->close(ignored);
    });
    for (auto& loop : _impl->loops) {
        asio::post(loop->context, [loop = loop.get()] {
            loop->shuttingDown = true;
            for (SessionLink* s = loop->sessions; s;) {
                SessionLink* next = s->next;
                s->ShutDown();
                s = next;
            }
            if (!loop->sessions) loop->work.reset();
        });
    }
}

void WebSocketServer::Post(std::size_t loop, std::function<void()> work) {
    asio::post(_impl->loops[loop]->context, std::move(work));
}

std::size_t WebSocketServer::Loops() const {
    return _impl->loops.size();
}

std::size_t WebSocketServer::Connections() const {
    return _impl->connections;
}

}  // namespace cardroom::server
