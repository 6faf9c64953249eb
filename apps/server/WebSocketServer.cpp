// The only server file that includes Beast (its HTTP parser, for the opening handshake) and Asio: the rest
// of the server sees WebSocketServer.h.
#include "WebSocketServer.h"

#include <utility>  // Asio 1.74 uses std::exchange without including it

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <unordered_map>

namespace cardroom::server {

namespace asio = boost::asio;
namespace ssl = asio::ssl;
namespace beast = boost::beast;
namespace http = beast::http;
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
    static constexpr std::size_t ScratchSize = 64 * 1024;
    std::size_t index = 0;
    // Where plain connections read into; only a partial message is copied out of it.
    std::unique_ptr<char[]> scratch = std::make_unique<char[]>(ScratchSize);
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

// One host holds a whole IPv6 /64, so that is what a share is counted by; an IPv4 address mapped into
// IPv6 counts as itself.
std::string ShareAddressOf(const tcp::socket& socket) {
    error_code ec;
    const auto address = socket.remote_endpoint(ec).address();
    if (ec) return "?";
    if (address.is_v4()) return address.to_string();
    const auto v6 = address.to_v6();
    if (v6.is_v4_mapped()) return asio::ip::make_address_v4(asio::ip::v4_mapped, v6).to_string();
    auto bytes = v6.to_bytes();
    std::fill(bytes.begin() + 8, bytes.end(), 0);
    return asio::ip::address_v6(bytes).to_string() + "/64";
}

// Accept failures that last (no descriptors left) are logged once a second at most, with how many were
// not.
class ThrottledLog {
public:
    template <class Log>
    void Failed(const std::string& what, Log&& log) {
        const auto now = std::chrono::steady_clock::now();
        if (_logged && now - *_logged < std::chrono::seconds(1)) return (void)++_quiet;
        log(_quiet == 0 ? what
                        : what + " (and " + std::to_string(_quiet) + " more times since the last line)");
        _logged = now;
        _quiet = 0;
    }

private:
    std::optional<std::chrono::steady_clock::time_point> _logged;
    std::size_t _quiet = 0;
};

}  // namespace

struct WebSocketServer::Impl {
    WebSocketServerOptions options;
    PeerAcceptor acceptor;
    std::vector<std::unique_ptr<IoLoop>> loops;
    std::unique_ptr<tcp::acceptor> listener;
    std::unique_ptr<ssl::context> tls;
    std::atomic<std::size_t> connections{0};
    std::atomic<std::size_t> buffered{0};  // partial messages and unsent output of every session
    std::atomic<bool> stopping{false};
    std::size_t nextLoop = 0;
    // Accepting waits for a session to end (paused), or for a while after a failure (on loop 0).
    std::atomic<bool> acceptPaused{false};
    std::unique_ptr<asio::steady_timer> acceptRetry;
    ThrottledLog acceptFailures;
    // Sessions by address (any thread).
    std::mutex sharesLock;
    std::unordered_map<std::string, std::size_t> shares;
    ThrottledLog refusedShares;  // on loop 0

    void Accept();
    void Accepted(IoLoop& target, error_code ec, tcp::socket socket);
    bool TakeShare(tcp::socket& socket);
    void SessionEnded(const std::string& address);
    void StartSession(IoLoop& loop, tcp::socket socket);
    void Log(const std::string& line) const {
        if (options.log) options.log(line);
    }
};

namespace {

// The outcome of reading or writing what the socket takes now.
enum class Io { Done, WantRead, WantWrite, Closed, Failed };

// OpenSSL's socket BIO writes with write(2), which raises SIGPIPE when the peer has gone and so would end
// the whole process; this one sends with MSG_NOSIGNAL, as Asio does for plain connections.
int SendWithoutSignal(BIO* bio, const char* data, int size) {
    int fd = -1;
    BIO_get_fd(bio, &fd);
    errno = 0;
    const auto sent = ::send(fd, data, static_cast<std::size_t>(size), MSG_NOSIGNAL);
    BIO_clear_retry_flags(bio);
    if (sent <= 0 && BIO_sock_should_retry(static_cast<int>(sent))) BIO_set_retry_write(bio);
    return static_cast<int>(sent);
}

BIO_METHOD* SocketWithoutSignal() {
    static BIO_METHOD* const method = [] {
        const BIO_METHOD* socket = BIO_s_socket();
        BIO_METHOD* made = BIO_meth_new(BIO_TYPE_SOCKET, "socket without SIGPIPE");
        if (!made) throw std::runtime_error("cannot make a TLS socket method");
        BIO_meth_set_write(made, SendWithoutSignal);
        BIO_meth_set_read(made, BIO_meth_get_read(socket));
        BIO_meth_set_puts(made, BIO_meth_get_puts(socket));
        BIO_meth_set_ctrl(made, BIO_meth_get_ctrl(socket));
        BIO_meth_set_create(made, BIO_meth_get_create(socket));
        BIO_meth_set_destroy(made, BIO_meth_get_destroy(socket));
        return made;
    }();
    return method;
}

// TLS on a connection's own non-blocking socket, through OpenSSL directly: a connection holds its SSL
// object and nothing else, since records are read into the I/O loop's scratch buffer and OpenSSL gives its
// record buffers back while the connection waits (SSL_MODE_RELEASE_BUFFERS).
class TlsLayer {
public:
    TlsLayer(SSL_CTX* context, int fd) : _ssl(SSL_new(context)) {
        BIO* bio = _ssl ? BIO_new(SocketWithoutSignal()) : nullptr;
        if (!bio) {
            SSL_free(_ssl);
            throw std::runtime_error("cannot start TLS on a connection");
        }
        BIO_set_fd(bio, fd, BIO_NOCLOSE);
        SSL_set_bio(_ssl, bio, bio);
        SSL_set_accept_state(_ssl);
        SSL_set_mode(_ssl, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER |
                               SSL_MODE_RELEASE_BUFFERS);
    }
    ~TlsLayer() { SSL_free(_ssl); }
    TlsLayer(const TlsLayer&) = delete;
    TlsLayer& operator=(const TlsLayer&) = delete;

    Io Handshake() {
        Clear();
        return Result(SSL_do_handshake(_ssl));
    }
    Io Read(char* data, std::size_t size, std::size_t& got) {
        Clear();
        const Io status = Result(SSL_read_ex(_ssl, data, size, &got));
        if (status != Io::Done) got = 0;
        return status;
    }
    // After WantWrite or WantRead the same bytes are to be offered again.
    Io Write(const char* data, std::size_t size, std::size_t& put) {
        Clear();
        const Io status = Result(SSL_write_ex(_ssl, data, size, &put));
        if (status != Io::Done) put = 0;
        return status;
    }
    // Sends our close_notify if the socket takes it now; the peer's answer is not awaited (RFC 8446 6.1).
    void Shutdown() {
        Clear();
        SSL_shutdown(_ssl);
    }
    bool Pending() const { return SSL_pending(_ssl) > 0; }
    const std::string& Why() const { return _why; }

private:
    // OpenSSL's error queue and errno belong to the thread, and say why the next call fails.
    static void Clear() {
        ERR_clear_error();
        errno = 0;
    }

    Io Result(int result) {
        if (result == 1) return Io::Done;
        switch (SSL_get_error(_ssl, result)) {
            case SSL_ERROR_WANT_READ:
                return Io::WantRead;
            case SSL_ERROR_WANT_WRITE:
                return Io::WantWrite;
            case SSL_ERROR_ZERO_RETURN:
                return Io::Closed;
            case SSL_ERROR_SYSCALL:
                if (ERR_peek_error() == 0) {
                    // The peer closed the TCP connection without a close_notify, or the socket failed.
                    _why = errno != 0 ? std::string(std::strerror(errno)) : "end of stream";
                    return errno != 0 ? Io::Failed : Io::Closed;
                }
                [[fallthrough]];
            default: {
                char text[256];
                ERR_error_string_n(ERR_get_error(), text, sizeof text);
                _why = text;
                ERR_clear_error();
                return Io::Failed;
            }
        }
    }

    SSL* _ssl;
    std::string _why;
};

// Sec-WebSocket-Accept for a client's Sec-WebSocket-Key (RFC 6455 4.2.2).
std::string AcceptKey(std::string_view key) {
    const std::string text = std::string(key) + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned size = 0;
    EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha1(), nullptr);
    unsigned char encoded[64];
    const int length = EVP_EncodeBlock(encoded, digest, static_cast<int>(size));
    return std::string(reinterpret_cast<const char*>(encoded), static_cast<std::size_t>(length));
}

// What the opening handshake needs, given back once the connection is open.
struct Handshake {
    explicit Handshake(asio::io_context& io) : timer(io) {}
    static constexpr std::size_t Limit = 8 * 1024;
    std::string received;  // what the request parser has not taken yet
    http::request_parser<http::empty_body> parser;
    asio::steady_timer timer;
};

// A part of a vector of buffers, as a buffer sequence.
struct BufferRange {
    using const_iterator = std::vector<asio::const_buffer>::const_iterator;
    using value_type = asio::const_buffer;
    const_iterator first, last;
    const_iterator begin() const { return first; }
    const_iterator end() const { return last; }
};

// One frame on its way out: a shared text message or a control frame of its own (or, before the
// connection is open, the handshake's HTTP answer, sent without a frame header).
struct OutFrame {
    static constexpr std::uint8_t Raw = 0xff;
    std::shared_ptr<const std::string> text;
    std::string control;
    std::uint8_t opcode = FrameReader::TextFrame;
    std::uint8_t headerSize = 0;
    std::array<std::uint8_t, 10> header{};

    std::size_t Size() const { return text ? text->size() : control.size(); }
};

// One connection from its TCP accept to its end: the opening handshake (parsed with Beast's HTTP parser),
// then the frames read and written here. A connection that waits for its client holds no buffer and no
// timer: it waits for readability and reads into its I/O loop's scratch buffer, keeping only what belongs
// to a partial message. Frames queue up to a bound, beyond which the reader is too slow and the
// connection is dropped; queued frames go out together.
class Session final : public SessionLink,
                      public Peer,
                      public FrameEvents,
                      public std::enable_shared_from_this<Session> {
public:
    Session(WebSocketServer::Impl& server, IoLoop& loop, tcp::socket socket)
        : _server(server),
          _loop(loop),
          _remote(RemoteOf(socket)),
          _address(ShareAddressOf(socket)),
          _socket(std::move(socket)),
          _reader(server.options.maxFrame,
                  server.options.maxFrame * std::max<std::size_t>(server.options.hardFrameFactor, 1)) {}

    void Start() {
        _loop.Link(this);
        error_code ignored;
        _socket.set_option(tcp::no_delay(true), ignored);
        _socket.non_blocking(true, ignored);
        KeepAlive(_socket.native_handle(), _server.options.idleSeconds);
        _handshake = std::make_unique<Handshake>(_loop.context);
        _handshake->parser.header_limit(Handshake::Limit);
        _handshake->timer.expires_after(std::chrono::seconds(10));
        _handshake->timer.async_wait([self = shared_from_this()](error_code ec) {
            if (!ec && !self->_finished) self->Drop("handshake timed out");
        });
        if (_server.tls) {
            try {
                _tls = std::make_unique<TlsLayer>(_server.tls->native_handle(), _socket.native_handle());
            } catch (const std::exception& e) {
                _server.Log("connection from " + _remote + " refused: " + e.what());
                return Drop(e.what());
            }
            return SecureChannel();
        }
        RequestReady();
    }

    void Send(std::shared_ptr<const std::string> text) override {
        OnLoop([this, text = std::move(text)]() mutable { Enqueue(std::move(text)); });
    }

    void Close(const std::string& reason) override {
        OnLoop([this, reason] { CloseWith(CloseCode::PolicyViolation, reason); });
    }

    void PauseReading() override { _paused = true; }

    // Always posted: a pause is asked for from inside the read that is handing frames over, and reading on
    // must wait until that read is done.
    void ResumeReading() override {
        asio::post(_loop.context, [self = shared_from_this()] {
            if (!self->_paused) return;
            self->_paused = false;
            if (self->_handler) self->ReadMore();
        });
    }

    std::size_t Loop() const override { return _loop.index; }
    const std::string& Remote() const override { return _remote; }
    const std::string& Address() const override { return _address; }

    void ShutDown() override {
        if (!_handler) return Drop("server shutting down");
        if (!_server.options.farewell.empty())
            Enqueue(std::make_shared<const std::string>(_server.options.farewell));
        CloseWith(CloseCode::GoingAway, "server shutting down");
    }

private:
    template <class F>
    void OnLoop(F&& work) {
        if (_loop.context.get_executor().running_in_this_thread()) return work();
        asio::post(_loop.context,
                   [self = shared_from_this(), work = std::forward<F>(work)]() mutable { work(); });
    }

    // Runs `then` once the socket is ready for what `io` wants.
    template <class F>
    void Await(Io io, F then) {
        _socket.async_wait(io == Io::WantWrite ? tcp::socket::wait_write : tcp::socket::wait_read,
                           [self = shared_from_this(), then = std::move(then)](error_code ec) {
                               if (self->_finished) return;
                               if (ec) return self->Drop(Reason(ec));
                               then(*self);
                           });
    }

    // Reads what is there now, decrypted on a TLS connection.
    Io ReadNow(char* data, std::size_t size, std::size_t& got) {
        got = 0;
        if (_tls) return Mapped(_tls->Read(data, size, got));
        error_code ec;
        got = _socket.read_some(asio::buffer(data, size), ec);
        return Mapped(ec);
    }

    Io Mapped(Io io) {
        if (io == Io::Failed) _why = _tls->Why();
        return io;
    }
    Io Mapped(const error_code& ec) {
        if (!ec) return Io::Done;
        if (ec == asio::error::would_block || ec == asio::error::try_again) return Io::WantRead;
        if (ec == asio::error::eof) return Io::Closed;
        _why = ec.message();
        return Io::Failed;
    }

    // ---- The opening handshake ----

    void SecureChannel() {
        if (_finished) return;
        const Io io = Mapped(_tls->Handshake());
        if (io == Io::Done) return RequestReady();
        if (io == Io::WantRead || io == Io::WantWrite)
            return Await(io, [](Session& s) { s.SecureChannel(); });
        Refuse("TLS handshake failed", io);
    }

    // The request may be here already (behind the TLS handshake), so the socket is read before any wait.
    void RequestReady() {
        for (;;) {
            std::size_t got = 0;
            const Io io = ReadNow(_loop.scratch.get(), IoLoop::ScratchSize, got);
            if (io == Io::WantRead || io == Io::WantWrite)
                return Await(io, [](Session& s) { s.RequestReady(); });
            if (io != Io::Done) return Refuse("handshake failed", io);
            _handshake->received.append(_loop.scratch.get(), got);
            beast::error_code ec;
            const std::size_t used = _handshake->parser.put(asio::buffer(_handshake->received), ec);
            _handshake->received.erase(0, used);
            if (ec == http::error::need_more) {
                if (_handshake->received.size() > Handshake::Limit)
                    return Refuse("handshake failed", "request too large");
                continue;
            }
            if (ec) return Refuse("handshake failed", ec.message());
            if (_handshake->parser.is_done()) return Requested();
        }
    }

    void Requested() {
        const auto& request = _handshake->parser.get();
        const auto key = request[http::field::sec_websocket_key];
        if (!websocket::is_upgrade(request) || request[http::field::sec_websocket_version] != "13" ||
            key.size() != 24) {
            _server.Log("connection from " + _remote + " refused: not a WebSocket handshake");
            _dropWhenWritten = "not a WebSocket handshake";
            return QueueRaw(
                "HTTP/1.1 400 Bad Request\r\nSec-WebSocket-Version: 13\r\nContent-Length: 0\r\n"
                "Connection: close\r\n\r\n");
        }
        QueueRaw(
            "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
            "Sec-WebSocket-Accept: " +
            AcceptKey(std::string_view(key.data(), key.size())) + "\r\n\r\n");
        // Frames the client sent right behind its request are already here.
        const std::string early = std::move(_handshake->received);
        _handshake.reset();  // its timer with it
        if (_loop.shuttingDown) return Drop("server shutting down");
        _handler = _server.acceptor(shared_from_this());
        if (!_handler) return CloseWith(CloseCode::GoingAway, "server full");
        if (!early.empty()) Feed(early.data(), early.size());
        ReadMore();
    }

    void Refuse(const char* what, Io io) {
        Refuse(what, io == Io::Closed ? std::string("closed by the client") : _why);
    }
    void Refuse(const char* what, const std::string& why) {
        _server.Log("connection from " + _remote + " refused: " + what + ": " + why);
        Drop(what);
    }

    // ---- Reading ----

    void ReadMore() {
        if (_finished || _inputDone || _paused) return;
        if (_tls && _tls->Pending()) return ReadReady();
        Await(Io::WantRead, [](Session& s) { s.ReadReady(); });
    }

    // A plain socket is read once per readiness (the wait is armed again at once); TLS is read until
    // OpenSSL has nothing more, as it may hold decrypted records back.
    void ReadReady() {
        for (;;) {
            std::size_t got = 0;
            const Io io = ReadNow(_loop.scratch.get(), IoLoop::ScratchSize, got);
            if (io == Io::WantRead) return ReadMore();
            if (io == Io::WantWrite) return Await(io, [](Session& s) { s.ReadReady(); });
            if (io == Io::Closed) return Lost(true);
            if (io == Io::Failed) return Lost(false);
            Feed(_loop.scratch.get(), got);
            if (_finished || _inputDone || _paused) return;
            if (!_tls) return ReadMore();
        }
    }

    void Feed(const char* data, std::size_t size) {
        if (!_reader.Feed(data, size, *this)) _inputDone = true;
        Account();
    }

    // Keeps the server's total of partial messages and unsent output up to date with this session's part;
    // a session whose growth passes the server's budget is dropped, so the others keep theirs.
    void Account() {
        if (_finished) return;
        const std::size_t holds = _reader.PartialBytes() + _queuedBytes;
        if (holds <= _accounted) {
            _server.buffered -= _accounted - holds;
            _accounted = holds;
            return;
        }
        const std::size_t growth = holds - _accounted;
        _accounted = holds;
        if (_server.buffered.fetch_add(growth) + growth <= _server.options.maxBufferedBytes) return;
        const std::string why = "the server's memory for partial and unsent messages (" +
                                std::to_string(_server.options.maxBufferedBytes) + " bytes) is used up";
        _server.Log("connection from " + _remote + " dropped: " + why);
        Drop("dropped: " + why);
    }

    void Text(std::string&& message) override {
        if (!_closing) _handler->Received(std::move(message));
    }
    void Refused(FrameFault fault, std::size_t bytes) override {
        if (!_closing) _handler->Refused(fault, bytes);
    }
    void Ping(std::string_view payload) override {
        if (!_closing) Queue(FrameReader::PongFrame, std::string(payload));
    }
    void Close(std::uint16_t code, std::string_view) override {
        _inputDone = true;
        // The answer to our own close frame (or a close crossing it): the handshake is complete.
        _answeringClose = true;
        if (_closing) return _closeWritten ? Closed(_closeReason) : void();
        // The client closes: answer with its code, then end the connection.
        _closing = true;
        _closeReason = "closed by the client";
        Queue(FrameReader::CloseFrame, code == CloseCode::NoCode ? std::string() : CloseCodeBytes(code));
    }
    void Failed(std::uint16_t code, const std::string& why) override {
        _inputDone = true;
        _answeringClose = true;  // no answer is awaited from a client that broke the protocol
        CloseWith(code, "protocol error: " + why);
    }

    // The client's side of the connection ended: at its end of stream, or with a failure.
    void Lost(bool endOfStream) {
        if (_closeWritten && endOfStream) return Closed(_closeReason);
        Drop(endOfStream ? std::string("closed by the client without a closing handshake") : _why);
    }

    // ---- Writing ----
    // What is queued while the loop works through a batch (the room thread hands over its messages in one
    // batch per loop) goes out together once the batch is done: one gathering write for all of a
    // connection's frames on a plain socket, one TLS record for them on a secure one. The socket is written
    // at once, without an asynchronous operation, unless the kernel's buffer is full.

    void Enqueue(std::shared_ptr<const std::string> text) {
        if (_closing || _finished) return;
        OutFrame frame;
        frame.headerSize = static_cast<std::uint8_t>(
            FrameReader::Header(FrameReader::TextFrame, text->size(), frame.header));
        frame.text = std::move(text);
        Push(std::move(frame));
    }

    void Queue(std::uint8_t opcode, std::string payload) {
        if (_finished) return;
        OutFrame frame;
        frame.opcode = opcode;
        frame.headerSize =
            static_cast<std::uint8_t>(FrameReader::Header(opcode, payload.size(), frame.header));
        frame.control = std::move(payload);
        Push(std::move(frame));
    }

    void QueueRaw(std::string bytes) {
        OutFrame frame;
        frame.opcode = OutFrame::Raw;
        frame.control = std::move(bytes);
        Push(std::move(frame));
    }

    // The bound is on what waits while the kernel takes nothing more, so a burst that a reading client
    // takes at once is no fault. Control frames count too: a client that sends pings and never reads is as
    // slow a reader as any.
    void Push(OutFrame frame) {
        _queuedBytes += frame.Size();
        _queue.push_back(std::move(frame));
        Account();
        if (_finished) return;
        if (_writing) return CheckBacklog();
        if (_writeScheduled) return;
        _writeScheduled = true;
        asio::post(_loop.context, [self = shared_from_this()] {
            self->_writeScheduled = false;
            if (!self->_finished && !self->_writing) self->WriteNext();
        });
    }

    void CheckBacklog() {
        // The end of the connection is logged with this reason.
        if (_queuedBytes > _server.options.maxQueuedBytes) Drop("dropped: it reads too slowly");
    }

    void WriteNext() {
        _sending.swap(_queue);
        _buffers.clear();
        _tlsOut.clear();
        for (const OutFrame& f : _sending) {
            const char* payload = f.text ? f.text->data() : f.control.data();
            if (_tls) {
                _tlsOut.append(reinterpret_cast<const char*>(f.header.data()), f.headerSize);
                _tlsOut.append(payload, f.Size());
            } else {
                _buffers.emplace_back(f.header.data(), f.headerSize);
                _buffers.emplace_back(payload, f.Size());
            }
        }
        _writing = true;
        _unsent = 0;
        WriteSome();
    }

    // As much as the socket takes now; the rest once it has room again.
    void WriteSome() {
        const Io io = _tls ? WriteTls() : WritePlain();
        if (io == Io::Done) return Written();
        if (io == Io::WantRead || io == Io::WantWrite) {
            Await(io, [](Session& s) { s.WriteSome(); });
            return CheckBacklog();
        }
        Drop(io == Io::Closed ? std::string("closed by the client without a closing handshake") : _why);
    }

    Io WritePlain() {
        while (_unsent < _buffers.size()) {
            error_code ec;
            // Asio hands at most 64 buffers to one system call.
            const auto first = _buffers.begin() + static_cast<std::ptrdiff_t>(_unsent);
            const auto last = _buffers.size() - _unsent > 64 ? first + 64 : _buffers.end();
            std::size_t n = _socket.write_some(BufferRange{first, last}, ec);
            if (ec == asio::error::would_block || ec == asio::error::try_again) return Io::WantWrite;
            if (ec) return Mapped(ec);
            for (; n > 0 && _unsent < _buffers.size(); ++_unsent) {
                asio::const_buffer& b = _buffers[_unsent];
                if (n < b.size()) {
                    b += n;
                    break;
                }
                n -= b.size();
            }
            while (_unsent < _buffers.size() && _buffers[_unsent].size() == 0) ++_unsent;
        }
        return Io::Done;
    }

    // `_unsent` counts the bytes of `_tlsOut` that are out.
    Io WriteTls() {
        while (_unsent < _tlsOut.size()) {
            std::size_t put = 0;
            const Io io = Mapped(_tls->Write(_tlsOut.data() + _unsent, _tlsOut.size() - _unsent, put));
            if (io != Io::Done) return io;
            _unsent += put;
        }
        return Io::Done;
    }

    void Written() {
        _writing = false;
        for (const OutFrame& f : _sending) {
            _queuedBytes -= f.Size();
            if (f.opcode == FrameReader::CloseFrame) _closeWritten = true;
        }
        _sending.clear();
        Account();
        if (!_dropWhenWritten.empty()) return Drop(_dropWhenWritten);
        if (_closeWritten) return CloseWritten();
        if (!_queue.empty()) return WriteNext();
        // A busy connection keeps room for a few frames instead of allocating it for every write; what a
        // burst made it grow is given back.
        if (_sending.capacity() > KeptFrames || _queue.capacity() > KeptFrames) {
            _queue = {};
            _sending = {};
            _buffers = {};
        }
        if (_tlsOut.capacity() > 0) _tlsOut = std::string();
    }

    static constexpr std::size_t KeptFrames = 4;

    // ---- Closing ----

    static std::string CloseCodeBytes(std::uint16_t code) {
        return {static_cast<char>(code >> 8), static_cast<char>(code & 0xff)};
    }

    void CloseWith(std::uint16_t code, const std::string& reason) {
        if (_closing || _finished) return;
        _closing = true;
        _closeReason = reason;
        if (!_handler) return Drop(reason);
        Queue(FrameReader::CloseFrame, CloseCodeBytes(code) + reason.substr(0, 120));
    }

    // Our close frame is out: a client that closed first, or broke the protocol, is done; otherwise its
    // answer is awaited for a while.
    void CloseWritten() {
        if (_answeringClose) return Closed(_closeReason);
        _closeTimer = std::make_unique<asio::steady_timer>(_loop.context, std::chrono::seconds(5));
        _closeTimer->async_wait([self = shared_from_this()](error_code ec) {
            if (!ec && !self->_finished) self->Drop(self->_closeReason + " (no closing answer)");
        });
    }

    // The closing handshake is complete: the server ends the connection first (after its close_notify
    // on TLS).
    void Closed(const std::string& reason) {
        if (_tls && !_finished) _tls->Shutdown();
        Drop(reason);
    }

    void Drop(const std::string& reason) {
        _closing = true;
        error_code ignored;
        _socket.shutdown(tcp::socket::shutdown_both, ignored);
        _socket.close(ignored);
        Finish(reason);
    }

    static std::string Reason(const error_code& ec) {
        if (ec == asio::error::eof) return "closed by the client without a closing handshake";
        return ec.message();
    }

    void Finish(const std::string& reason) {
        if (_finished) return;
        _finished = true;
        _queue.clear();
        if (_handshake) _handshake->timer.cancel();
        if (_closeTimer) _closeTimer->cancel();
        _loop.Unlink(this);
        if (_handler) _handler->Closed(_closeReason.empty() ? reason : _closeReason);
        _handler.reset();
        _server.buffered -= _accounted;
        _accounted = 0;
        _server.SessionEnded(_address);
        if (_loop.shuttingDown && !_loop.sessions) _loop.work.reset();
    }

    WebSocketServer::Impl& _server;
    IoLoop& _loop;
    std::string _remote;
    std::string _address;
    tcp::socket _socket;
    std::unique_ptr<TlsLayer> _tls;
    FrameReader _reader;
    std::unique_ptr<PeerHandler> _handler;
    std::unique_ptr<Handshake> _handshake;
    std::unique_ptr<asio::steady_timer> _closeTimer;
    std::vector<OutFrame> _queue;
    std::vector<OutFrame> _sending;
    std::vector<asio::const_buffer> _buffers;
    std::string _tlsOut;      // a TLS connection's frames in one piece, while they are written
    std::size_t _unsent = 0;  // the first of `_buffers` (or byte of `_tlsOut`) not yet all written
    std::size_t _queuedBytes = 0;
    std::size_t _accounted = 0;  // this session's part of the server's buffered bytes
    std::string _closeReason;
    std::string _dropWhenWritten;  // a refused handshake ends once its answer is out
    std::string _why;              // what the last failed read or write said
    bool _writing = false;
    bool _writeScheduled = false;
    bool _inputDone = false;
    bool _paused = false;  // the room thread has more of this client's requests than it may queue
    bool _closing = false;
    bool _answeringClose = false;
    bool _closeWritten = false;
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

void WebSocketServer::Impl::StartSession(IoLoop& loop, tcp::socket socket) {
    std::make_shared<Session>(*this, loop, std::move(socket))->Start();
}

// While the server holds as many sessions as it may, it accepts nothing: new connections wait in the
// kernel's backlog until a session ends, instead of being accepted only to be cut off. Sessions beyond what
// the service itself takes are still there to be told so (33008) before they close.
void WebSocketServer::Impl::Accept() {
    if (stopping) return;
    if (connections >= options.maxConnections) {
        acceptPaused = true;
        // A session that ended meanwhile found nothing paused: look again.
        if (connections >= options.maxConnections || !acceptPaused.exchange(false)) return;
    }
    IoLoop& target = *loops[nextLoop++ % loops.size()];
    listener->async_accept(target.context, [this, &target](error_code ec, tcp::socket socket) {
        Accepted(target, ec, std::move(socket));
    });
}

void WebSocketServer::Impl::Accepted(IoLoop& target, error_code ec, tcp::socket socket) {
    if (stopping || ec == asio::error::operation_aborted) return;
    if (!ec) {
        if (!TakeShare(socket)) return Accept();
        ++connections;
        asio::post(target.context,
                   [this, &target, s = std::move(socket)]() mutable { StartSession(target, std::move(s)); });
        return Accept();
    }
    // Out of descriptors (or memory) the same accept fails at once again and again: the loop waits a
    // little before it tries, and the log says so once a second at most.
    acceptFailures.Failed("accept failed: " + ec.message(), [this](const std::string& line) { Log(line); });
    const bool lasting = ec == asio::error::no_descriptors || ec.value() == ENFILE ||
                         ec == asio::error::no_buffer_space || ec == asio::error::no_memory;
    if (!lasting) return Accept();
    if (!acceptRetry) acceptRetry = std::make_unique<asio::steady_timer>(loops.front()->context);
    acceptRetry->expires_after(std::chrono::milliseconds(100));
    acceptRetry->async_wait([this](error_code waited) {
        if (!waited) Accept();
    });
}

// Sessions count against their address from the accept on, so that one address cannot hold the server's
// descriptors with connections that never finish their handshake. Those beyond the share are closed at
// once; the service refuses the first few over it in words once they are open.
bool WebSocketServer::Impl::TakeShare(tcp::socket& socket) {
    const std::string address = ShareAddressOf(socket);
    {
        std::lock_guard guard(sharesLock);
        std::size_t& held = shares[address];
        if (held < options.maxSessionsPerAddress) {
            ++held;
            return true;
        }
    }
    refusedShares.Failed("connection from " + address + " refused: its address holds " +
                             std::to_string(options.maxSessionsPerAddress) + " connections",
                         [this](const std::string& line) { Log(line); });
    error_code ignored;
    socket.close(ignored);
    return false;
}

void WebSocketServer::Impl::SessionEnded(const std::string& address) {
    {
        std::lock_guard guard(sharesLock);
        auto it = shares.find(address);
        if (it != shares.end() && --it->second == 0) shares.erase(it);
    }
    --connections;
    if (acceptPaused.exchange(false)) asio::post(loops.front()->context, [this] { Accept(); });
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
        if (impl->acceptRetry) impl->acceptRetry->cancel();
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
