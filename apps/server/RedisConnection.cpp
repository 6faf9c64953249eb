/*
 * Turns Redis commands into bytes on one TCP socket and hands each reply back to the callback of
 * the command it answers. A command goes through `Command` to `Send`, which formats it and records
 * its callback, and `Write` puts the bytes on the socket; `Read` feeds what arrives to the hiredis
 * reader, and `Deliver` matches each complete reply to the oldest waiting callback or passes it on
 * as a push. Failures of resolving, connecting, reading and writing all end in `Lost`, which fails
 * the callbacks and arms the timer that leads back to `Connect`. The asynchronous steps share one
 * generation number and give up when it has moved on.
 */
#include "RedisConnection.h"

#include <hiredis/hiredis.h>

#include <algorithm>
#include <boost/asio/connect.hpp>
#include <boost/asio/write.hpp>
#include <charconv>

namespace cardroom::server {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

// The lower bound of the clamp in `Lost`. It also gets the doubling going from zero: successive
// failures wait 50, 100, 200, 400, 800 and then 1000 ms.
constexpr std::chrono::milliseconds FirstPause{50};

// Copies the reply, nested arrays included, so that the hiredis object can be freed before any
// handler runs. Types without a case here, nil among them, come out as `Nil`.
RedisReply Convert(const redisReply& in) {
    RedisReply out;
    switch (in.type) {
        case REDIS_REPLY_STATUS:
            out.type = RedisReply::Type::Status;
            out.text.assign(in.str, in.len);
            break;
        case REDIS_REPLY_ERROR:
            out.type = RedisReply::Type::Error;
            out.text.assign(in.str, in.len);
            break;
        case REDIS_REPLY_INTEGER:
            out.type = RedisReply::Type::Integer;
            out.integer = in.integer;
            break;
        case REDIS_REPLY_STRING:
            out.type = RedisReply::Type::String;
            out.text.assign(in.str, in.len);
            break;
        case REDIS_REPLY_ARRAY:
            out.type = RedisReply::Type::Array;
            out.elements.reserve(in.elements);
            for (std::size_t i = 0; i < in.elements; ++i) out.elements.push_back(Convert(*in.element[i]));
            break;
        default:
            break;
    }
    return out;
}

// What a subscriber connection is sent without asking: a message, or the end of a subscription that the
// server ended itself (its slot moved).
bool IsPush(const RedisReply& reply, const std::string& expected) {
    // `expected` is the upper-cased name of the oldest unanswered command. A "sunsubscribe" array
    // answers that command if it is SUNSUBSCRIBE; with, say, GET at the front it is a push and
    // must not use up GET's callback.
    if (reply.type != RedisReply::Type::Array || reply.elements.empty()) return false;
    const std::string& kind = reply.elements[0].text;
    if (kind == "smessage" || kind == "message") return true;
    return kind == "sunsubscribe" && expected != "SUNSUBSCRIBE";
}

// The lambda takes an unsigned char because `toupper` is undefined for negative values, which a
// plain char can hold.
std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

}  // namespace

RedisReply RedisReply::Error(std::string message) {
    RedisReply reply;
    reply.type = Type::Error;
    reply.text = std::move(message);
    return reply;
}

bool ParseRedisAddress(const std::string& text, std::string& host, std::uint16_t& port) {
    // The last colon separates the port, so "[::1]:6379" gives host "::1" and port 6379.
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return false;
    host = text.substr(0, colon);
    if (host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    unsigned value = 0;
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data() + colon + 1, end, value);
    // `at != end` rejects trailing text such as "6379x". On a failure here `host` has already been
    // overwritten, while `port` is set only on success.
    if (error != std::errc() || at != end || value == 0 || value > 65535 || host.empty()) return false;
    port = static_cast<std::uint16_t>(value);
    return true;
}

// The object must be owned by a shared_ptr before `Start`, since the asynchronous steps keep it
// alive through `shared_from_this`. The constructor is private, hence the plain `new`.
std::shared_ptr<RedisConnection> RedisConnection::Make(asio::io_context& io, std::string host,
                                                       std::uint16_t port, Handlers handlers) {
    return std::shared_ptr<RedisConnection>(
        new RedisConnection(io, std::move(host), port, std::move(handlers)));
}

RedisConnection::RedisConnection(asio::io_context& io, std::string host, std::uint16_t port,
                                 Handlers handlers)
    : _io(io),
      _host(std::move(host)),
      _port(port),
      _address(_host + ":" + std::to_string(port)),
      _handlers(std::move(handlers)),
      _socket(io),
      _retry(io),
      _in(64 * 1024) {}

RedisConnection::~RedisConnection() {
    if (_reader) redisReaderFree(_reader);
}

void RedisConnection::Start() {
    Connect();
}

void RedisConnection::Close() {
    // Set before `Lost`, which then arms no new retry, and before `ExpireBacklog`, which then
    // fails every waiting command whatever its age.
    _closed = true;
    _retry.cancel();
    Lost("closed");
    ExpireBacklog();
}

void RedisConnection::Connect() {
    if (_closed) return;
    // Each attempt takes a new number, and `Lost` moves it on again, so completions of an
    // abandoned attempt return without touching the current socket.
    const std::uint64_t generation = ++_generation;
    auto resolver = std::make_shared<tcp::resolver>(_io);
    resolver->async_resolve(
        _host, std::to_string(_port),
        [self = shared_from_this(), resolver, generation](const boost::system::error_code& error,
                                                          const tcp::resolver::results_type& results) {
            if (generation != self->_generation) return;
            if (error) return self->Lost("cannot resolve " + self->_host + ": " + error.message());
            asio::async_connect(self->_socket, results,
                                [self, generation](const boost::system::error_code& e, const tcp::endpoint&) {
                                    if (generation != self->_generation) return;
                                    if (e) return self->Lost("cannot connect: " + e.message());
                                    self->_socket.set_option(tcp::no_delay(true));
                                    // A new reader for each connection: the old one may hold half
                                    // a reply, which would garble the first bytes of the new
                                    // stream.
                                    if (self->_reader) redisReaderFree(self->_reader);
                                    self->_reader = redisReaderCreate();
                                    self->_ready = true;
                                    self->_pause = std::chrono::milliseconds(0);
                                    self->Read();
                                    // Waiting commands are sent in the order they were given, and
                                    // before `up` runs, so whatever that handler sends comes after
                                    // them.
                                    auto backlog = std::move(self->_backlog);
                                    self->_backlog.clear();
                                    for (auto& w : backlog) self->Send(w.words, std::move(w.done));
                                    if (self->_handlers.up) self->_handlers.up();
                                });
        });
}

void RedisConnection::Lost(const std::string& why) {
    // The state is reset before any callback runs. A callback that issues a command therefore
    // finds the connection down, and the command joins the backlog instead of the list being
    // failed.
    ++_generation;
    const bool wasReady = _ready;
    _ready = false;
    boost::system::error_code ignored;
    _socket.close(ignored);
    _out.clear();
    _writing.clear();
    auto pending = std::move(_pending);
    _pending.clear();
    const RedisReply failure = RedisReply::Error("LOST " + _address + ": " + why);
    for (auto& [name, done] : pending)
        if (done) done(failure);
    if (wasReady && _handlers.down) _handlers.down();
    // Checked after the handlers, since one of them may have called `Close`.
    if (_closed) return;
    _pause = std::clamp(_pause * 2, FirstPause, LongestPause);
    _retry.expires_after(_pause);
    _retry.async_wait([self = shared_from_this()](const boost::system::error_code& e) {
        self->ExpireBacklog();
        if (!e) self->Connect();
    });
}

void RedisConnection::ExpireBacklog() {
    const auto oldest = std::chrono::steady_clock::now() - std::chrono::seconds(BacklogSeconds);
    // Commands are appended in time order, so the loop can stop at the first one young enough.
    // While the connection is down, age is checked when a retry wait ends, so a command may wait
    // somewhat longer than the limit.
    while (!_backlog.empty() && (_closed || _backlog.front().since < oldest)) {
        Waiting w = std::move(_backlog.front());
        _backlog.pop_front();
        if (w.done) w.done(RedisReply::Error("LOST " + _address + ": not connected"));
    }
}

void RedisConnection::Command(const std::vector<std::string>& words, Done done) {
    if (_ready) return Send(words, std::move(done));
    // Here the callback runs before `Command` returns.
    if (_closed || _backlog.size() >= MaxBacklog) {
        if (done) done(RedisReply::Error("LOST " + _address + ": not connected"));
        return;
    }
    _backlog.push_back({words, std::move(done), std::chrono::steady_clock::now()});
}

// Written in the protocol's request form here rather than by hiredis's formatter, which prints every
// length with printf: this runs for every write of every room.
void RedisConnection::Send(const std::vector<std::string>& words, Done done) {
    // The words {"GET", "k"} become *2, $3, GET, $1 and k, each followed by CR LF. Lengths count
    // bytes, so a word may contain any byte, line breaks included.
    _out += '*';
    _out += std::to_string(words.size());
    _out += "\r\n";
    for (const auto& w : words) {
        _out += '$';
        _out += std::to_string(w.size());
        _out += "\r\n";
        _out += w;
        _out += "\r\n";
    }
    _pending.emplace_back(Upper(words.empty() ? std::string() : words[0]), std::move(done));
    // One write is under way at a time. Commands given meanwhile gather in `_out` and leave
    // together when it completes.
    if (_writing.empty()) Write();
}

void RedisConnection::Write() {
    if (_out.empty() || !_ready) return;
    // `_writing` is empty here, so the swap also empties `_out`. The buffer being written stays
    // untouched while later commands are appended to the other.
    _writing.swap(_out);
    asio::async_write(_socket, asio::buffer(_writing),
                      [self = shared_from_this(), generation = _generation](
                          const boost::system::error_code& e, std::size_t) {
                          if (generation != self->_generation) return;
                          if (e) return self->Lost("write: " + e.message());
                          self->_writing.clear();
                          self->Write();
                      });
}

void RedisConnection::Read() {
    _socket.async_read_some(asio::buffer(_in), [self = shared_from_this(), generation = _generation](
                                                   const boost::system::error_code& e, std::size_t n) {
        if (generation != self->_generation) return;
        if (e) return self->Lost("read: " + e.message());
        if (redisReaderFeed(self->_reader, self->_in.data(), n) != REDIS_OK)
            return self->Lost("unreadable reply");
        // One read may carry several replies or only part of one. A null reply means the rest has
        // yet to arrive; the reader keeps the part it has until the next feed.
        for (;;) {
            void* raw = nullptr;
            if (redisReaderGetReply(self->_reader, &raw) != REDIS_OK) return self->Lost("unreadable reply");
            if (!raw) break;
            RedisReply reply = Convert(*static_cast<redisReply*>(raw));
            freeReplyObject(raw);
            self->Deliver(reply);
            if (generation != self->_generation) return;  // a handler closed it
        }
        self->Read();
    });
}

void RedisConnection::Deliver(RedisReply& reply) {
    if (IsPush(reply, _pending.empty() ? std::string() : _pending.front().first)) {
        if (_handlers.push) _handlers.push(reply);
        return;
    }
    // Redis answers in the order of the commands, so the front entry owns this reply. It is
    // removed before its callback runs, so a callback that closes the connection isn't called a
    // second time by `Lost`.
    if (_pending.empty()) return;  // nothing asked for it
    Done done = std::move(_pending.front().second);
    _pending.pop_front();
    if (done) done(reply);
}

}  // namespace cardroom::server
