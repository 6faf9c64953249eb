// cardroom-echo: the bare WebSocket echo server that the room server's figures are measured against. It
// does nothing but send every text frame back, on one io_context per thread sharing the port.
#include <utility>  // Asio 1.74 uses std::exchange without including it

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

// One client's connection. Nothing but the pending handlers owns it: each holds a shared_ptr, and
// when an accept, read or write fails no new operation starts, so the last handler's end destroys
// the session and its socket.
class EchoSession : public std::enable_shared_from_this<EchoSession> {
public:
    explicit EchoSession(tcp::socket socket) : _ws(std::move(socket)) {}

    // Needs an object already held by a shared_ptr, or shared_from_this throws.
    void Start() {
        // Small replies go out at once instead of waiting to be merged, which would distort
        // measured latency.
        _ws.next_layer().set_option(tcp::no_delay(true));
        _ws.async_accept([self = shared_from_this()](beast::error_code ec) {
            if (!ec) self->Read();
        });
    }

private:
    void Read() {
        _ws.async_read(_buffer, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) return;
            // Gives the reply the type of the message just read, so it must be set before the
            // write.
            self->_ws.text(self->_ws.got_text());
            // The write sends straight from _buffer, so the buffer is cleared and the next read
            // started only once it has finished.
            self->_ws.async_write(self->_buffer.data(), [self](beast::error_code wec, std::size_t) {
                if (wec) return;
                // Reads append to the buffer: without this, "a" followed by "b" would be echoed as
                // "a" and then "ab".
                self->_buffer.consume(self->_buffer.size());
                self->Read();
            });
        });
    }

    // The false leaves out support for compressed messages.
    websocket::stream<tcp::socket, false> _ws;
    beast::flat_buffer _buffer;
};

class EchoThread {
public:
    EchoThread(const tcp::endpoint& endpoint) : _acceptor(_io) {
        _acceptor.open(endpoint.protocol());
        _acceptor.set_option(asio::socket_base::reuse_address(true));
        // Has to be set before bind, so that several threads' acceptors can share one port.
        int on = 1;
        ::setsockopt(_acceptor.native_handle(), SOL_SOCKET, SO_REUSEPORT, &on, sizeof on);
        _acceptor.bind(endpoint);
        _acceptor.listen(asio::socket_base::max_listen_connections);
        Accept();
    }

    unsigned short Port() const { return _acceptor.local_endpoint().port(); }
    void Run() { _io.run(); }

private:
    // Starts itself again even after an error, which keeps the io_context supplied with work and
    // Run from returning.
    void Accept() {
        _acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
            if (!ec) std::make_shared<EchoSession>(std::move(socket))->Start();
            Accept();
        });
    }

    // Declared before the acceptor, which is built on it and must be destroyed first. The 1 tells
    // Asio that a single thread runs it.
    asio::io_context _io{1};
    tcp::acceptor _acceptor;
};

// Gives -1 for empty text, overflow or trailing characters: "80x" is refused, not read as 80.
int Number(const char* text) {
    int value = -1;
    auto [end, error] = std::from_chars(text, text + std::strlen(text), value);
    return error == std::errc() && *end == 0 ? value : -1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string address = "127.0.0.1";
    int port = 0;
    int threads = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--listen")
            address = argv[i + 1];
        else if (name == "--port")
            port = Number(argv[i + 1]);
        else if (name == "--threads")
            threads = Number(argv[i + 1]);
        else
            port = -1;
    }
    // An even argc means an option without its value, which the loop above passes over.
    if (argc % 2 == 0 || port < 0 || port > 65535 || threads < 1) {
        std::cerr << "usage: cardroom-echo [--listen ADDRESS] [--port N] [--threads N]\n";
        return 2;
    }
    tcp::endpoint endpoint(asio::ip::make_address(address), static_cast<unsigned short>(port));
    std::vector<std::unique_ptr<EchoThread>> loops;
    loops.push_back(std::make_unique<EchoThread>(endpoint));
    // With port 0 the system picks one at the first bind; the other threads must then bind that
    // same port.
    endpoint.port(loops.front()->Port());
    for (int i = 1; i < threads; ++i) loops.push_back(std::make_unique<EchoThread>(endpoint));
    std::printf("listening on ws://%s:%u\n", address.c_str(), static_cast<unsigned>(endpoint.port()));
    std::fflush(stdout);
    std::vector<std::thread> running;
    // The reference is to the vector's element, which stays in place until the joins below.
    for (auto& loop : loops) running.emplace_back([&loop] { loop->Run(); });
    for (auto& thread : running) thread.join();
}
