#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct redisReader;

namespace cardroom::server {

// A Redis reply as plain values.
struct RedisReply {
    enum class Type { Nil, Status, Error, Integer, String, Array };
    Type type = Type::Nil;
    std::int64_t integer = 0;
    std::string text;  // a status, an error or a string
    std::vector<RedisReply> elements;

    bool IsError() const { return type == Type::Error; }
    // A reply made here for a command that never got one (the connection was lost).
    static RedisReply Error(std::string message);
};

// One connection to one Redis server, driven by an Asio loop: commands are pipelined and answered in order;
// hiredis reads and writes the protocol. Pushes of sharded publish/subscribe (which hiredis's own
// asynchronous context cannot tell from answers) go to their handler. A lost connection fails what it had
// sent and is made again after a pause that grows to a second; commands given while it is down wait for it
// (a restart of Redis, the start of the server) for up to `BacklogSeconds`, and fail after that. Only the
// loop's thread may call it.
class RedisConnection : public std::enable_shared_from_this<RedisConnection> {
public:
    using Done = std::function<void(const RedisReply&)>;
    struct Handlers {
        std::function<void()> up;    // connected, first or again
        std::function<void()> down;  // lost; every pending command has been failed
        std::function<void(const RedisReply&)> push;
    };

    static std::shared_ptr<RedisConnection> Make(boost::asio::io_context& io, std::string host,
                                                 std::uint16_t port, Handlers handlers);
    ~RedisConnection();

    void Start();
    // Ends the connection for good.
    void Close();
    bool Ready() const { return _ready; }
    // Commands sent and not yet answered.
    bool Busy() const { return _ready && !_pending.empty(); }
    const std::string& Address() const { return _address; }

    static constexpr int BacklogSeconds = 10;
    // The longest pause between two attempts to connect.
    static constexpr std::chrono::milliseconds LongestPause{1000};
    static constexpr std::size_t MaxBacklog = 100000;

    // Sends the command, or keeps it until the connection is up.
    void Command(const std::vector<std::string>& words, Done done);

private:
    RedisConnection(boost::asio::io_context& io, std::string host, std::uint16_t port, Handlers handlers);
    void Connect();
    void Lost(const std::string& why);
    void Read();
    void Write();
    void Deliver(RedisReply& reply);
    void Send(const std::vector<std::string>& words, Done done);
    void ExpireBacklog();

    boost::asio::io_context& _io;
    std::string _host;
    std::uint16_t _port;
    std::string _address;
    Handlers _handlers;
    boost::asio::ip::tcp::socket _socket;
    boost::asio::steady_timer _retry;
    std::chrono::milliseconds _pause{0};
    redisReader* _reader = nullptr;
    std::vector<char> _in;
    std::string _out;                                   // formatted commands not yet handed to the socket
    std::string _writing;                               // what the socket is writing
    std::deque<std::pair<std::string, Done>> _pending;  // each command's name and answer, in order
    struct Waiting {
        std::vector<std::string> words;
        Done done;
        std::chrono::steady_clock::time_point since;
    };
    std::deque<Waiting> _backlog;  // given while the connection was down
    bool _ready = false;
    bool _closed = false;
    std::uint64_t _generation = 0;  // of the socket, so that a lost one's late completions do nothing
};

// "HOST:PORT" (the host may be a bracketed IPv6 address); false when it is not one.
bool ParseRedisAddress(const std::string& text, std::string& host, std::uint16_t& port);

}  // namespace cardroom::server
