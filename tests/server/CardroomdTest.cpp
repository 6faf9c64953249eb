// cardroomd run as an operator runs it: a process with its settings, its first line and its signals.
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "Network/TransportErrorCode.h"
#include "WirePeer.h"

namespace cardroom {
namespace {

using test::WirePeer;

// How the process is started beyond its words and environment.
struct Launch {
    rlim_t descriptors = 0;   // its descriptor limit, soft and hard; 0: the test's own
    int heldDescriptors = 0;  // descriptors it inherits open and never uses (taken by something else)
    bool logPipe = false;     // stderr to a pipe read line by line (NextLogLine) instead of a file
};

// cardroomd started with these words and extra environment; stderr goes to a file (or a pipe).
class Cardroomd {
public:
    // The lists come by value because argv and envp hold bare pointers into their strings, which
    // must stay alive and unmoved until execve has run in the child.
    Cardroomd(std::vector<std::string> words, std::vector<std::string> environment = {}, Launch launch = {}) {
        char logName[] = "/tmp/cardroomd-test-XXXXXX";
        // mkstemp replaces the X's in place, so logName must be a writable array. The file is made
        // in pipe mode too, which leaves the destructor one name to unlink either way.
        int logFd = ::mkstemp(logName);
        _logFile = logName;
        int logPipe[2] = {-1, -1};
        if (launch.logPipe) {
            EXPECT_EQ(::pipe(logPipe), 0);
            ::close(logFd);
            // The pipe's write end takes the file's place in logFd, so the dup2 in the child and
            // the close in the parent serve both modes.
            logFd = logPipe[1];
            _log = logPipe[0];
        }
        // Everything the child needs is made before the fork: after it, only system calls.
        std::vector<char*> argv{const_cast<char*>(CARDROOMD)};
        for (auto& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        // The extra variables are added to a copy of the test's own environment, so the server
        // still inherits everything else.
        for (char** e = environ; *e; ++e) envp.push_back(*e);
        for (auto& variable : environment) envp.push_back(variable.data());
        envp.push_back(nullptr);
        int out[2];
        EXPECT_EQ(::pipe(out), 0);
        _pid = ::fork();
        if (_pid == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::dup2(logFd, STDERR_FILENO);
            ::close(out[0]);
            if (logPipe[0] >= 0) ::close(logPipe[0]);
            if (launch.descriptors > 0) {
                const rlimit limit{launch.descriptors, launch.descriptors};
                ::setrlimit(RLIMIT_NOFILE, &limit);
            }
            // These copies come after the limit is set and count against it. A dup has no
            // close-on-exec flag, so they stay open in the server after execve.
            for (int i = 0; i < launch.heldDescriptors; ++i) ::dup(STDERR_FILENO);
            ::execve(CARDROOMD, argv.data(), envp.data());
            ::_exit(127);
        }
        ::close(out[1]);
        ::close(logFd);
        // The parent has closed its copies of the write ends, so a read from the server's output
        // reaches its end once the server exits instead of blocking.
        _out = out[0];
    }
    // A test that returns early from a failed ASSERT still leaves no server behind. Once Wait has
    // set _status the process is reaped and its pid may be reused, so no signal is sent then.
    ~Cardroomd() {
        if (_pid > 0 && !_status) {
            ::kill(_pid, SIGKILL);
            Wait();
        }
        ::close(_out);
        if (_log >= 0) ::close(_log);
        ::unlink(_logFile.c_str());
    }

    // The first line on stdout, or empty when none came in time.
    std::string FirstLine() { return LineFrom(_out); }
    // With Launch::logPipe: the next line of the log, or empty when none came in time.
    std::string NextLogLine() { return LineFrom(_log); }
    // Call it before Wait, while the pid still belongs to the server.
    void Signal(int signal) { ::kill(_pid, signal); }
    // The exit status (or 128 + the signal).
    int Wait() {
        // Blocks without a time limit and reaps the process, so a test calls it once.
        int status = 0;
        ::waitpid(_pid, &status, 0);
        // An exit with 2 gives 2, a death by SIGKILL (9) gives 137, and a failed execve shows as
        // 127.
        _status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return *_status;
    }
    // In pipe mode this takes what NextLogLine has left and blocks until the server closes its
    // end, so call it after the exit. In file mode it returns at once with what has been written
    // so far, also while the server runs.
    std::string Log() const {
        if (_log >= 0) {
            std::string rest;
            char c = 0;
            while (::read(_log, &c, 1) == 1) rest += c;
            return rest;
        }
        std::ifstream in(_logFile);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    // Reads one byte at a time so that nothing after the newline is taken from the pipe and lost
    // to the next call. The time limit applies to each byte, not to the whole line. On a timeout
    // or the end of the output it returns what it has, which may be part of a line.
    static std::string LineFrom(int fd) {
        std::string line;
        char c = 0;
        // poll ignores a negative descriptor, so without a log pipe the call waits out the timeout
        // and gives an empty line.
        pollfd ready{fd, POLLIN, 0};
        while (::poll(&ready, 1, static_cast<int>(test::WireTimeout.count() * 1000)) == 1 &&
               ::read(fd, &c, 1) == 1 && c != '\n')
            line += c;
        return line;
    }

    pid_t _pid = -1;
    int _out = -1;
    int _log = -1;
    std::string _logFile;
    // Empty until Wait has reaped the process; the destructor goes by it.
    std::optional<int> _status;
};

std::string UrlOf(const std::string& firstLine) {
    std::smatch match;
    static const std::regex listening(R"(listening on (ws://127\.0\.0\.1:[0-9]+))");
    return std::regex_match(firstLine, match, listening) ? match[1].str() : std::string();
}

TEST(Cardroomd, PrintsItsAddressFirstServesAndOnSigtermTellsItsClientsClosesAndExitsZero) {
    // Port 0 lets the system pick a free port, so the address has to be read from the first line.
    Cardroomd server({"--port", "0"});
    const std::string url = UrlOf(server.FirstLine());
    ASSERT_FALSE(url.empty());
    auto io = std::make_shared<WebSocketIo>(1);
    WirePeer a(*io, url), b(*io, url);
    a.ConnectAs("a");
    a.Create("table");
    b.ConnectAs("b");
    b.Join("table");
    // Seeing b enter proves that both are in the room before the signal is sent.
    EXPECT_EQ(a.Await<PlayerEntered>().member.id, "b");

    server.Signal(SIGTERM);
    // Each client must first get the message with the code, then the close with its reason.
    for (auto* peer : {&a, &b}) {
        EXPECT_EQ(peer->Await<Disconnected>().code, RoomErrorCode::ServerShuttingDown);
        const auto reason = peer->WaitClosed();
        ASSERT_TRUE(reason);
        EXPECT_NE(reason->find("server shutting down"), std::string::npos) << *reason;
    }
    // The log is read after the exit, so the closing lines are in it.
    EXPECT_EQ(server.Wait(), 0);
    const std::string log = server.Log();
    for (const char* line : {"connection 1 opened", "room table created", "stopping on SIGTERM", "stopped"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

TEST(Cardroomd, TakesItsLimitsFromTheEnvironment) {
    Cardroomd server({"--port", "0"}, {"CARDROOMD_MAX_ROOMS=1"});
    const std::string url = UrlOf(server.FirstLine());
    ASSERT_FALSE(url.empty());
    auto io = std::make_shared<WebSocketIo>(1);
    WirePeer a(*io, url), b(*io, url);
    a.ConnectAs("a");
    a.Create("only");
    b.ConnectAs("b");
    // The room "only" has used up the limit of one, so this request must be refused.
    b.Send(CreateRoomRequest{"second", {}});
    EXPECT_EQ(b.Await<RequestFailed>().code, RoomErrorCode::ServiceFull);
}

TEST(Cardroomd, RefusesAnUnusableSettingWithOneLineAndStatusTwo) {
    Cardroomd server({"--max-rooms", "lots"});
    // With the process gone, FirstLine meets the end of the output at once instead of waiting for
    // its timeout, and the log is complete for the exact comparison.
    EXPECT_EQ(server.Wait(), 2);
    EXPECT_EQ(server.FirstLine(), "") << "nothing on stdout";
    EXPECT_EQ(server.Log(),
              "cardroomd: --max-rooms must be a whole number from 1 to 18446744073709551615, got 'lots'\n");
}

TEST(Cardroomd, ReportsAPortInUseAndExitsOne) {
    Cardroomd first({"--port", "0"});
    const std::string url = UrlOf(first.FirstLine());
    ASSERT_FALSE(url.empty());
    Cardroomd second({"--port", url.substr(url.rfind(':') + 1)});
    EXPECT_EQ(second.Wait(), 1);
    EXPECT_NE(second.Log().find("cannot listen on 127.0.0.1:"), std::string::npos) << second.Log();
}

// ---- Descriptors ----

// The most connections the server said it takes, or 0.
int ConnectionsTaken(const std::string& log) {
    // A log with "at most 60 connections (--max-connections 500): the descriptor limit is" gives
    // 60. The callers assert that the result is above 0, so a missing line fails the test.
    std::smatch said;
    static const std::regex line(
        R"(at most ([0-9]+) connections \(--max-connections [0-9]+\): the descriptor limit is)");
    return std::regex_search(log, said, line) ? std::stoi(said[1].str()) : 0;
}

TEST(Cardroomd, UnderALowDescriptorLimitSaysHowManyConnectionsItTakesAndTellsTheNextOneItIsFull) {
    Cardroomd server({"--port", "0", "--threads", "1"}, {}, {.descriptors = 100});
    const std::string url = UrlOf(server.FirstLine());
    ASSERT_FALSE(url.empty());
    // The server is still running here, so this needs the log in a file, and the line must be
    // written before the address is printed.
    const int taken = ConnectionsTaken(server.Log());
    ASSERT_GT(taken, 0) << server.Log();
    ASSERT_LT(taken, 100);
    auto io = std::make_shared<WebSocketIo>(1);
    std::vector<std::unique_ptr<WirePeer>> peers;
    // Fills the server to exactly the number it announced, so the next connection is the first one
    // over.
    for (int i = 0; i < taken; ++i) {
        peers.push_back(std::make_unique<WirePeer>(*io, url));
        peers.back()->ConnectAs("p" + std::to_string(i));
    }
    WirePeer extra(*io, url);
    EXPECT_EQ(extra.Await<Disconnected>().code, RoomErrorCode::ServiceFull) << "told, not cut off";
    EXPECT_TRUE(extra.WaitClosed());
    // Giving up one place must be enough for a newcomer; the close is awaited first so that the
    // place has been given up.
    peers.front()->Close();
    EXPECT_TRUE(peers.front()->WaitClosed());
    WirePeer later(*io, url);
    later.ConnectAs("later");
}

// A socket connected to the server's port that sends nothing.
class BareConnection {
public:
    // connect succeeds once the kernel has finished the handshake, even if the server has not
    // accepted the connection yet, so a crowd can queue in the backlog.
    explicit BareConnection(std::uint16_t port) : _fd(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::connect(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }
    ~BareConnection() { ::close(_fd); }
    // The object owns its descriptor; a copy would close it a second time.
    BareConnection(const BareConnection&) = delete;
    BareConnection& operator=(const BareConnection&) = delete;

private:
    int _fd;
};

TEST(Cardroomd, ACrowdBeyondItsDescriptorsWaitsInTheBacklogWithoutFailedAcceptsAndIsServedAsRoomFrees) {
    // Descriptors held by something else count too.
    Cardroomd server({"--port", "0", "--threads", "1"}, {}, {.descriptors = 200, .heldDescriptors = 90});
    const std::string url = UrlOf(server.FirstLine());
    ASSERT_FALSE(url.empty());
    const int taken = ConnectionsTaken(server.Log());
    ASSERT_GT(taken, 0) << server.Log();
    // 200 descriptors less the 90 held leave 110, and the server's own needs must bring the number
    // below that.
    ASSERT_LT(taken, 110) << "the held descriptors are counted";
    const auto port = static_cast<std::uint16_t>(std::stoi(url.substr(url.rfind(':') + 1)));
    std::vector<std::unique_ptr<BareConnection>> crowd;
    // If the server takes 80, this opens 140 connections, 60 more than it has room for.
    for (int i = 0; i < taken + 60; ++i) crowd.push_back(std::make_unique<BareConnection>(port));
    auto io = std::make_shared<WebSocketIo>(1);
    WirePeer waiting(*io, url);
    // The request is just sent here; its answer is awaited after the crowd has gone, as the crowd
    // is ahead in the queue.
    waiting.Send(ConnectRequest{"1", "waiting", ""});
    // Destroying the connections closes their sockets, which lets the server free the descriptors
    // they held.
    crowd.clear();
    EXPECT_EQ(waiting.Await<Welcome>().id, "waiting") << "served once the crowd has gone";
    server.Signal(SIGTERM);
    EXPECT_EQ(server.Wait(), 0);
    const std::string log = server.Log();
    EXPECT_EQ(log.find("accept failed"), std::string::npos) << log;
}

// ---- The log ----

TEST(Cardroomd, NoClientTextCanForgeALogLineOrFloodItWithOneValue) {
    Cardroomd server({"--port", "0"});
    const std::string url = UrlOf(server.FirstLine());
    ASSERT_FALSE(url.empty());
    auto io = std::make_shared<WebSocketIo>(1);
    WirePeer attacker(*io, url);
    attacker.ConnectAs("attacker");
    attacker.Create("room");
    // Keys that are no names reach the log in the refusal's message, as the client wrote them.
    attacker.Raw(R"({"type":"setRoomProperties","properties":{"k\nconnection 99 opened\r\nx":1.5}})");
    // In a raw string the escape goes out as written, and it becomes a real escape character when
    // the server parses the JSON.
    attacker.Raw(R"({"type":"setRoomProperties","properties":{"k\u001b[2Jx":1.5}})");
    attacker.Raw(R"({"type":"setRoomProperties","properties":{")" + std::string(20000, 'z') + R"(":1.5}})");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(attacker.Await<RequestFailed>().code, RoomErrorCode::BadRequest);
    attacker.Sync();
    server.Signal(SIGTERM);
    EXPECT_EQ(server.Wait(), 0);

    const std::string log = server.Log();
    std::istringstream lines(log);
    std::size_t refusals = 0;
    // Splitting at real newlines would put the text after an unescaped one at the start of a line
    // of its own.
    for (std::string line; std::getline(lines, line);) {
        EXPECT_FALSE(line.starts_with("connection 99")) << "a forged line:\n" << log;
        EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
        EXPECT_EQ(line.find('\r'), std::string::npos) << line;
        // The key of 20000 characters would break this bound if it were logged whole.
        EXPECT_LT(line.size(), 600u) << "one value filled a line";
        refusals += line.find("refused setRoomProperties") != std::string::npos;
    }
    EXPECT_EQ(refusals, 3u);
    // The raw string looks for a backslash followed by a letter, which is how the line breaks must
    // appear in the log.
    EXPECT_NE(log.find(R"(k\nconnection 99 opened\r\nx)"), std::string::npos) << log;
    EXPECT_NE(log.find(R"(k\x1b[2Jx)"), std::string::npos) << log;
    EXPECT_NE(log.find("...("), std::string::npos) << "a cut value says how long it was";
}

}  // namespace
}  // namespace cardroom
