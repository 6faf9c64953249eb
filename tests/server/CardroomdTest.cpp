// cardroomd run as an operator runs it: a process with its settings, its first line and its signals.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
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

// cardroomd started with these words and extra environment; stderr goes to a file.
class Cardroomd {
public:
    Cardroomd(std::vector<std::string> words, std::vector<std::string> environment = {}) {
        char logName[] = "/tmp/cardroomd-test-XXXXXX";
        const int logFd = ::mkstemp(logName);
        _logFile = logName;
        // Everything the child needs is made before the fork: after it, only system calls.
        std::vector<char*> argv{const_cast<char*>(CARDROOMD)};
        for (auto& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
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
            ::execve(CARDROOMD, argv.data(), envp.data());
            ::_exit(127);
        }
        ::close(out[1]);
        ::close(logFd);
        _out = out[0];
    }
    ~Cardroomd() {
        if (_pid > 0 && !_status) {
            ::kill(_pid, SIGKILL);
            Wait();
        }
        ::close(_out);
        ::unlink(_logFile.c_str());
    }

    // The first line on stdout, or empty when none came in time.
    std::string FirstLine() {
        std::string line;
        char c = 0;
        pollfd ready{_out, POLLIN, 0};
        while (::poll(&ready, 1, static_cast<int>(test::WireTimeout.count() * 1000)) == 1 &&
               ::read(_out, &c, 1) == 1 && c != '\n')
            line += c;
        return line;
    }
    void Signal(int signal) { ::kill(_pid, signal); }
    // The exit status (or 128 + the signal).
    int Wait() {
        int status = 0;
        ::waitpid(_pid, &status, 0);
        _status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return *_status;
    }
    std::string Log() const {
        std::ifstream in(_logFile);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    pid_t _pid = -1;
    int _out = -1;
    std::string _logFile;
    std::optional<int> _status;
};

std::string UrlOf(const std::string& firstLine) {
    std::smatch match;
    static const std::regex listening(R"(listening on (ws://127\.0\.0\.1:[0-9]+))");
    return std::regex_match(firstLine, match, listening) ? match[1].str() : std::string();
}

TEST(Cardroomd, PrintsItsAddressFirstServesAndOnSigtermTellsItsClientsClosesAndExitsZero) {
    Cardroomd server({"--port", "0"});
    const std::string url = UrlOf(server.FirstLine());
    ASSERT_FALSE(url.empty());
    auto io = std::make_shared<WebSocketIo>(1);
    WirePeer a(*io, url), b(*io, url);
    a.ConnectAs("a");
    a.Create("table");
    b.ConnectAs("b");
    b.Join("table");
    EXPECT_EQ(a.Await<PlayerEntered>().member.id, "b");

    server.Signal(SIGTERM);
    for (auto* peer : {&a, &b}) {
        EXPECT_EQ(peer->Await<Disconnected>().code, RoomErrorCode::ServerShuttingDown);
        const auto reason = peer->WaitClosed();
        ASSERT_TRUE(reason);
        EXPECT_NE(reason->find("server shutting down"), std::string::npos) << *reason;
    }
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
    b.Send(CreateRoomRequest{"second", {}});
    EXPECT_EQ(b.Await<RequestFailed>().code, RoomErrorCode::ServiceFull);
}

TEST(Cardroomd, RefusesAnUnusableSettingWithOneLineAndStatusTwo) {
    Cardroomd server({"--max-rooms", "lots"});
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

}  // namespace
}  // namespace cardroom
