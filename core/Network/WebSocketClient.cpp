// The only core file that includes Beast: every other file reaches WebSocket through WebSocketClient.h.
#include "Network/WebSocketClient.h"

#include <utility>  // Asio 1.74 uses std::exchange without including it

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/ssl/host_name_verification.hpp>
#include <boost/asio/ssl/stream.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <atomic>
#include <charconv>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace cardroom {

namespace asio = boost::asio;
namespace ssl = asio::ssl;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using beast::error_code;

struct WebSocketIo::Loops {
    // One io_context run by one thread, so the handlers of a connection never overlap and
    // Connection needs no locks. The work guard keeps run() from returning while the loop has
    // nothing to do.
    struct Loop {
        asio::io_context context{1};
        asio::executor_work_guard<asio::io_context::executor_type> work{context.get_executor()};
        std::thread thread;
    };
    std::vector<std::unique_ptr<Loop>> loops;
    std::atomic<std::size_t> next{0};
    // One TLS context per set of trusted certificates: loading the system's roots is not cheap.
    std::mutex tlsLock;
    // Keyed by certificate file, with the empty key for the system's roots. A loaded context is
    // kept, so a changed file is not read again.
    std::map<std::string, std::shared_ptr<ssl::context>> tls;

    // Hands out loops in turn: with three, connections go to 0, 1, 2, 0. The constructor makes at
    // least one loop, so the division is defined.
    asio::io_context& Pick() { return loops[next++ % loops.size()]->context; }

    // Null, with `error` set, when the certificates cannot be read.
    std::shared_ptr<ssl::context> Tls(const std::string& trusted, std::string& error) {
        std::lock_guard guard(tlsLock);
        // Inserts a null entry when there is none. A failed load has to erase it and return at
        // once, since `context` then refers to nothing; the next call tries again.
        auto& context = tls[trusted];
        if (context) return context;
        auto made = std::make_shared<ssl::context>(ssl::context::tls_client);
        made->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                          ssl::context::no_sslv3 | ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1);
        error_code ec;
        if (trusted.empty())
            made->set_default_verify_paths(ec);
        else
            made->load_verify_file(trusted, ec);
        if (ec) {
            error = "cannot load the trusted certificates" + (trusted.empty() ? "" : " " + trusted) + ": " +
                    ec.message();
            tls.erase(trusted);
            return nullptr;
        }
        context = std::move(made);
        return context;
    }
};

WebSocketIo::WebSocketIo(int threads) : _loops(std::make_unique<Loops>()) {
    for (int i = 0; i < std::max(threads, 1); ++i) {
        auto loop = std::make_unique<Loops::Loop>();
        loop->thread = std::thread([context = &loop->context] { context->run(); });
        _loops->loops.push_back(std::move(loop));
    }
}

// Stops all loops before joining any, so they wind down side by side. Handlers still queued may
// not run, so a connection still open can end without a `closed` call. The last owner must not let
// go on one of these threads, as a thread cannot join itself.
WebSocketIo::~WebSocketIo() {
    for (auto& loop : _loops->loops) {
        loop->work.reset();
        loop->context.stop();
    }
    for (auto& loop : _loops->loops) loop->thread.join();
}

std::shared_ptr<WebSocketIo> WebSocketIo::Shared() {
    static std::mutex lock;
    // Weak, so the shared thread ends with its last user and a later call starts a new one.
    static std::weak_ptr<WebSocketIo> shared;
    std::lock_guard guard(lock);
    auto io = shared.lock();
    if (!io) {
        io = std::make_shared<WebSocketIo>(1);
        shared = io;
    }
    return io;
}

// With host:8443/play after the scheme, the port is 8443 and the target /play; without a slash the
// target is /, and without a port the scheme decides. On false, `parsed` may be partly filled.
bool ParseWebSocketUrl(const std::string& url, WebSocketUrl& parsed) {
    parsed.secure = url.rfind("wss://", 0) == 0;
    if (!parsed.secure && url.rfind("ws://", 0) != 0) return false;
    const std::string rest = url.substr(parsed.secure ? 6 : 5);
    const std::size_t slash = rest.find('/');
    const std::string authority = rest.substr(0, slash);
    parsed.target = slash == std::string::npos ? "/" : rest.substr(slash);
    const std::size_t colon = authority.rfind(':');
    const bool bracketed = !authority.empty() && authority.front() == '[';
    // Inside brackets a colon belongs to the address: [a::b] has no port, while in [a::b]:9000 the
    // last colon follows the closing bracket. The opening bracket also keeps colon - 1 in range.
    const bool hasPort = colon != std::string::npos && (!bracketed || authority[colon - 1] == ']');
    parsed.host = hasPort ? authority.substr(0, colon) : authority;
    parsed.port = hasPort ? authority.substr(colon + 1) : parsed.secure ? "443" : "80";
    if (bracketed && parsed.host.size() >= 2 && parsed.host.back() == ']')
        parsed.host = parsed.host.substr(1, parsed.host.size() - 2);
    unsigned port = 0;
    // The whole text must be a number from 1 to 65535: an empty port, 80x, 0 and 65536 are
    // refused.
    auto [end, error] = std::from_chars(parsed.port.data(), parsed.port.data() + parsed.port.size(), port);
    return !parsed.host.empty() && error == std::errc() && end == parsed.port.data() + parsed.port.size() &&
           port > 0 && port <= 65535;
}

namespace {

template <bool Secure>
using ClientStream =
    websocket::stream<std::conditional_t<Secure, ssl::stream<beast::tcp_stream>, beast::tcp_stream>, false>;

// Runs one connection as a chain of asynchronous steps: resolve, connect, TLS when Secure,
// handshake, then a read loop beside a queue of writes. Once started, its work happens on the
// thread of `_io`, so the flags need no lock. Each pending step holds a shared_ptr to the
// connection, which therefore lives on even if the caller drops its own.
template <bool Secure>
class Connection final : public WebSocketClient, public std::enable_shared_from_this<Connection<Secure>> {
public:
    Connection(asio::io_context& io, WebSocketUrl url, WebSocketHandlers handlers, std::size_t maxMessage,
               std::shared_ptr<ssl::context> tls)
        : _io(io),
          _resolver(io),
          _tls(std::move(tls)),
          _ws(MakeStream(io, _tls)),
          _url(std::move(url)),
          _handlers(std::move(handlers)) {
        _ws.read_message_max(maxMessage);
    }

    // Cannot be part of the constructor: shared_from_this needs a shared_ptr that already owns the
    // object.
    void Start() {
        _resolver.async_resolve(
            _url.host, _url.port,
            [self = this->shared_from_this()](error_code ec, tcp::resolver::results_type found) {
                if (ec) return self->Finish("cannot resolve " + self->_url.host);
                self->ConnectTo(found);
            });
    }

    void Send(std::string text) override {
        OnLoop([this, text = std::move(text)]() mutable {
            // Text sent after Close or after the end is dropped silently; text sent before the
            // handshake waits in the queue for Opened.
            if (_done || _closing) return;
            _outbox.push_back(std::move(text));
            if (_open && !_writing) WriteNext();
        });
    }

    // With a write running, the closing is left to the handler of the last queued write, so those
    // texts still go out. Before the handshake the connection is dropped along with its queue.
    void Close() override {
        OnLoop([this] {
            if (_done || _closing) return;
            _closing = true;
            if (!_open) return Drop("closed");
            if (!_writing) CloseNow();
        });
    }

    void Abort() override {
        OnLoop([this] { Drop("aborted"); });
    }

private:
    static ClientStream<Secure> MakeStream(asio::io_context& io, const std::shared_ptr<ssl::context>& tls) {
        if constexpr (Secure)
            return ClientStream<Secure>(io, *tls);
        else
            return ClientStream<Secure>(io);
    }

    beast::tcp_stream& Tcp() { return beast::get_lowest_layer(_ws); }

    template <class F>
    void OnLoop(F&& work) {
        // On the loop's own thread the work runs at once. From elsewhere it is posted with a
        // shared_ptr, as the work itself holds only a bare `this`.
        if (_io.get_executor().running_in_this_thread()) return work();
        asio::post(_io,
                   [self = this->shared_from_this(), work = std::forward<F>(work)]() mutable { work(); });
    }

    void ConnectTo(const tcp::resolver::results_type& found) {
        // One deadline of 15 seconds spans the connecting and, for wss, the TLS handshake;
        // Handshake lifts it. Name lookup is not covered.
        Tcp().expires_after(std::chrono::seconds(15));
        Tcp().async_connect(found, [self = this->shared_from_this()](error_code ec, const tcp::endpoint&) {
            if (ec) return self->Finish("cannot connect: " + ec.message());
            self->Tcp().socket().set_option(tcp::no_delay(true), ec);
            if constexpr (Secure)
                self->SecureChannel();
            else
                self->Handshake();
        });
    }

    // The server must show a certificate for the host name the URL gives.
    void SecureChannel() {
        if constexpr (Secure) {
            auto& channel = _ws.next_layer();
            if (!SSL_set_tlsext_host_name(channel.native_handle(), _url.host.c_str()))
                return Finish("cannot name the server for TLS");
            channel.set_verify_mode(ssl::verify_peer);
            // verify_peer checks the chain against the trusted roots; only this callback ties the
            // certificate to the host name.
            channel.set_verify_callback(ssl::host_name_verification(_url.host));
            channel.async_handshake(ssl::stream_base::client,
                                    [self = this->shared_from_this()](error_code ec) {
                                        if (ec) return self->Finish("TLS handshake failed: " + ec.message());
                                        self->Handshake();
                                    });
        }
    }

    void Handshake() {
        // The WebSocket stream has timers of its own from here on, and the TCP deadline would cut
        // in on them.
        Tcp().expires_never();
        auto timeouts = websocket::stream_base::timeout::suggested(beast::role_type::client);
        // A server that stops answering pings is noticed, so the room service hears of the loss.
        timeouts.idle_timeout = std::chrono::seconds(40);
        // A ping goes out after half the idle time, about 20 silent seconds; at 40 the pending
        // read fails and leads to Finish.
        timeouts.keep_alive_pings = true;
        _ws.set_option(timeouts);
        _ws.async_handshake(_url.host + ":" + _url.port, _url.target,
                            [self = this->shared_from_this()](error_code ec) {
                                if (ec) return self->Finish("handshake failed: " + ec.message());
                                self->Opened();
                            });
    }

    void Opened() {
        if (_done) return;
        _open = true;
        // Called ahead of the first Read, so `received` cannot come before `opened`.
        if (_handlers.opened) _handlers.opened();
        Read();
        if (_closing) return CloseNow();
        if (!_outbox.empty() && !_writing) WriteNext();
    }

    void Read() {
        _ws.async_read(_buffer, [self = this->shared_from_this()](error_code ec, std::size_t) {
            if (ec) return self->Finish(self->Reason(ec));
            std::string text = beast::buffers_to_string(self->_buffer.data());
            self->_buffer.clear();
            if (self->_done) return;
            if (self->_handlers.received) self->_handlers.received(std::move(text));
            self->Read();
        });
    }

    // Call it only with a non-empty queue and no write running, as Beast allows one at a time. The
    // front text stays in the deque until the handler runs, because the buffer only points at it;
    // push_back does not move it.
    void WriteNext() {
        _writing = true;
        _ws.async_write(asio::buffer(_outbox.front()),
                        [self = this->shared_from_this()](error_code ec, std::size_t) {
                            self->_outbox.pop_front();
                            self->_writing = false;
                            if (ec) return self->Finish(self->Reason(ec));
                            if (!self->_outbox.empty()) return self->WriteNext();
                            if (self->_closing) self->CloseNow();
                        });
    }

    void CloseNow() {
        _ws.async_close(websocket::close_code::normal,
                        [self = this->shared_from_this()](error_code) { self->Finish("closed"); });
    }

    // Skips the closing handshake. The operations cut short here complete later with errors, but
    // Finish has run by then, so `reason` is the one reported.
    void Drop(const std::string& reason) {
        error_code ignored;
        _resolver.cancel();
        Tcp().socket().close(ignored);
        Finish(reason);
    }

    std::string Reason(const error_code& ec) const {
        if (ec == websocket::error::closed) {
            const std::string said(_ws.reason().reason.c_str());
            return said.empty() ? "closed by the server" : "closed by the server: " + said;
        }
        return ec.message();
    }

    // Several paths can end up here, such as a failed read and a failed write; the first one wins
    // and `closed` is called once at most. `_outbox` is left alone, as a write in flight may still
    // point into it.
    void Finish(const std::string& reason) {
        if (_done) return;
        _done = true;
        _open = false;
        auto closed = std::move(_handlers.closed);
        _handlers = {};  // what the handlers hold is released with the connection's last operation
        if (closed) closed(reason);
    }

    asio::io_context& _io;
    tcp::resolver _resolver;
    std::shared_ptr<ssl::context> _tls;  // shared by the connections that trust the same certificates
    // Must be declared after `_tls`, which MakeStream reads while this is being built.
    ClientStream<Secure> _ws;
    WebSocketUrl _url;
    WebSocketHandlers _handlers;
    beast::flat_buffer _buffer;
    std::deque<std::string> _outbox;
    bool _open = false;
    bool _writing = false;
    bool _closing = false;
    bool _done = false;
};

// A connection that never started, for a failure known before connecting; `closed` is still reported on
// the I/O thread, as any other failure is.
class Refused final : public WebSocketClient {
public:
    // Nothing to do, as Connect has already posted `closed`; the caller still gets an object it
    // can use like any other.
    void Send(std::string) override {}
    void Close() override {}
    void Abort() override {}
};

template <bool Secure>
std::shared_ptr<WebSocketClient> StartConnection(asio::io_context& loop, const WebSocketUrl& url,
                                                 WebSocketHandlers handlers, std::size_t maxMessage,
                                                 std::shared_ptr<ssl::context> tls) {
    auto connection =
        std::make_shared<Connection<Secure>>(loop, url, std::move(handlers), maxMessage, std::move(tls));
    // Posted, so that the steps run on the loop's thread. The handlers may thus be called before
    // the caller has the returned pointer in hand.
    asio::post(loop, [connection] { connection->Start(); });
    return connection;
}

}  // namespace

// Does not return null: when the certificates fail to load, it posts `closed` with the error and
// returns a Refused. They are needed for wss only.
std::shared_ptr<WebSocketClient> WebSocketClient::Connect(WebSocketIo& io, const WebSocketUrl& url,
                                                          WebSocketHandlers handlers,
                                                          const WebSocketClientOptions& options) {
    asio::io_context& loop = io.GetLoops().Pick();
    if (!url.secure)
        return StartConnection<false>(loop, url, std::move(handlers), options.maxMessage, nullptr);
    std::string error;
    auto tls = io.GetLoops().Tls(options.trustedCertificates, error);
    if (!tls) {
        asio::post(loop, [closed = std::move(handlers.closed), error] {
            if (closed) closed(error);
        });
        return std::make_shared<Refused>();
    }
    return StartConnection<true>(loop, url, std::move(handlers), options.maxMessage, std::move(tls));
}

}  // namespace cardroom
