// The only core file that includes Beast: every other file reaches WebSocket through WebSocketClient.h.
#include "Network/WebSocketClient.h"

#include <utility>  // Asio 1.74 uses std::exchange without including it

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/websocket.hpp>

#include <atomic>
#include <charconv>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace cardroom {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using beast::error_code;

struct WebSocketIo::Loops {
    struct Loop {
        asio::io_context context{1};
        asio::executor_work_guard<asio::io_context::executor_type> work{context.get_executor()};
        std::thread thread;
    };
    std::vector<std::unique_ptr<Loop>> loops;
    std::atomic<std::size_t> next{0};

    asio::io_context& Pick() { return loops[next++ % loops.size()]->context; }
};

WebSocketIo::WebSocketIo(int threads) : _loops(std::make_unique<Loops>()) {
    for (int i = 0; i < std::max(threads, 1); ++i) {
        auto loop = std::make_unique<Loops::Loop>();
        loop->thread = std::thread([context = &loop->context] { context->run(); });
        _loops->loops.push_back(std::move(loop));
    }
}

WebSocketIo::~WebSocketIo() {
    for (auto& loop : _loops->loops) {
        loop->work.reset();
        loop->context.stop();
    }
    for (auto& loop : _loops->loops) loop->thread.join();
}

std::shared_ptr<WebSocketIo> WebSocketIo::Shared() {
    static std::mutex lock;
    static std::weak_ptr<WebSocketIo> shared;
    std::lock_guard guard(lock);
    auto io = shared.lock();
    if (!io) {
        io = std::make_shared<WebSocketIo>(1);
        shared = io;
    }
    return io;
}

bool ParseWebSocketUrl(const std::string& url, WebSocketUrl& parsed) {
    const std::string scheme = "ws://";
    if (url.rfind(scheme, 0) != 0) return false;
    const std::string rest = url.substr(scheme.size());
    const std::size_t slash = rest.find('/');
    const std::string authority = rest.substr(0, slash);
    parsed.target = slash == std::string::npos ? "/" : rest.substr(slash);
    const std::size_t colon = authority.rfind(':');
    const bool bracketed = !authority.empty() && authority.front() == '[';
    const bool hasPort = colon != std::string::npos && (!bracketed || authority[colon - 1] == ']');
    parsed.host = hasPort ? authority.substr(0, colon) : authority;
    parsed.port = hasPort ? authority.substr(colon + 1) : "80";
    if (bracketed && parsed.host.size() >= 2 && parsed.host.back() == ']')
        parsed.host = parsed.host.substr(1, parsed.host.size() - 2);
    unsigned port = 0;
    auto [end, error] = std::from_chars(parsed.port.data(), parsed.port.data() + parsed.port.size(), port);
    return !parsed.host.empty() && error == std::errc() && end == parsed.port.data() + parsed.port.size() &&
           port > 0 && port <= 65535;
}

namespace {

class Connection final : public WebSocketClient, public std::enable_shared_from_this<Connection> {
public:
    Connection(asio::io_context& io, WebSocketUrl url, WebSocketHandlers handlers, std::size_t maxMessage)
        : _io(io), _resolver(io), _ws(io), _url(std::move(url)), _handlers(std::move(handlers)) {
        _ws.read_message_max(maxMessage);
    }

    void Start() {
        _resolver.async_resolve(
            _url.host, _url.port,
            [self = shared_from_this()](error_code ec, tcp::resolver::results_type found) {
                if (ec) return self->Finish("cannot resolve " + self->_url.host);
                self->ConnectTo(found);
            });
    }

    void Send(std::string text) override {
        OnLoop([this, text = std::move(text)]() mutable {
            if (_done || _closing) return;
            _outbox.push_back(std::move(text));
            if (_open && !_writing) WriteNext();
        });
    }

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
    template <class F>
    void OnLoop(F&& work) {
        if (_io.get_executor().running_in_this_thread()) return work();
        asio::post(_io, [self = shared_from_this(), work = std::forward<F>(work)]() mutable { work(); });
    }

    void ConnectTo(const tcp::resolver::results_type& found) {
        beast::get_lowest_layer(_ws).expires_after(std::chrono::seconds(15));
        beast::get_lowest_layer(_ws).async_connect(
            found, [self = shared_from_this()](error_code ec, const tcp::endpoint&) {
                if (ec) return self->Finish("cannot connect: " + ec.message());
                self->Handshake();
            });
    }

    void Handshake() {
        beast::get_lowest_layer(_ws).expires_never();
        beast::get_lowest_layer(_ws).socket().set_option(tcp::no_delay(true));
        _ws.set_option(websocket::stream_base::timeout::suggested(beast::role_type::client));
        _ws.async_handshake(_url.host + ":" + _url.port, _url.target,
                            [self = shared_from_this()](error_code ec) {
                                if (ec) return self->Finish("handshake failed: " + ec.message());
                                self->Opened();
                            });
    }

    void Opened() {
        if (_done) return;
        _open = true;
        if (_handlers.opened) _handlers.opened();
        Read();
        if (_closing) return CloseNow();
        if (!_outbox.empty() && !_writing) WriteNext();
    }

    void Read() {
        _ws.async_read(_buffer, [self = shared_from_this()](error_code ec, std::size_t) {
            if (ec) return self->Finish(self->Reason(ec));
            std::string text = beast::buffers_to_string(self->_buffer.data());
            self->_buffer.clear();
            if (self->_done) return;
            if (self->_handlers.received) self->_handlers.received(std::move(text));
            self->Read();
        });
    }

    void WriteNext() {
        _writing = true;
        _ws.async_write(asio::buffer(_outbox.front()),
                        [self = shared_from_this()](error_code ec, std::size_t) {
                            self->_outbox.pop_front();
                            self->_writing = false;
                            if (ec) return self->Finish(self->Reason(ec));
                            if (!self->_outbox.empty()) return self->WriteNext();
                            if (self->_closing) self->CloseNow();
                        });
    }

    void CloseNow() {
        _ws.async_close(websocket::close_code::normal,
                        [self = shared_from_this()](error_code) { self->Finish("closed"); });
    }

    void Drop(const std::string& reason) {
        error_code ignored;
        _resolver.cancel();
        beast::get_lowest_layer(_ws).socket().close(ignored);
        Finish(reason);
    }

    std::string Reason(const error_code& ec) const {
        if (ec == websocket::error::closed) {
            const std::string said(_ws.reason().reason.c_str());
            return said.empty() ? "closed by the server" : "closed by the server: " + said;
        }
        return ec.message();
    }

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
    websocket::stream<beast::tcp_stream, false> _ws;
    WebSocketUrl _url;
    WebSocketHandlers _handlers;
    beast::flat_buffer _buffer;
    std::deque<std::string> _outbox;
    bool _open = false;
    bool _writing = false;
    bool _closing = false;
    bool _done = false;
};

}  // namespace

std::shared_ptr<WebSocketClient> WebSocketClient::Connect(WebSocketIo& io, const WebSocketUrl& url,
                                                          WebSocketHandlers handlers,
                                                          std::size_t maxMessage) {
    asio::io_context& loop = io.GetLoops().Pick();
    auto connection = std::make_shared<Connection>(loop, url, std::move(handlers), maxMessage);
    asio::post(loop, [connection] { connection->Start(); });
    return connection;
}

}  // namespace cardroom
