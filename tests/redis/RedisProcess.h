#pragma once

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"

namespace cardroom::test {

// A port nobody listens on now (the kernel's pick for a socket that is then closed).
inline std::uint16_t FreePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(s);
    return ntohs(address.sin_port);
}

// A scratch folder of the test's own, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder() {
        char name[] = "/tmp/cardroom-redis-XXXXXX";
        path = ::mkdtemp(name);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

// redis-server on a free loopback port, in a folder of its own, for as long as the object lives (and
// `Stop` and `Start` again on the same port and folder, keeping its append-only file).
class RedisProcess {
public:
    explicit RedisProcess(std::vector<std::string> extra = {}, std::string folder = {})
        : _extra(std::move(extra)), _folder(std::move(folder)) {
        if (_folder.empty()) {
            _scratch = std::make_unique<ScratchFolder>();
            _folder = _scratch->path;
        }
        for (int attempt = 0; attempt < 10 && !Running(); ++attempt) {
            // A cluster bus listens 10000 above the port.
            do port = FreePort();
            while (port > 55000);
            Start();
        }
        EXPECT_TRUE(Running()) << "redis-server did not start";
    }
    ~RedisProcess() { Kill(SIGKILL); }
    RedisProcess(const RedisProcess&) = delete;
    RedisProcess& operator=(const RedisProcess&) = delete;

    bool Running() const { return _pid > 0; }
    std::string Address() const { return "127.0.0.1:" + std::to_string(port); }
    const std::string& Folder() const { return _folder; }

    // Starts the server and returns once it accepts connections.
    void Start() {
        std::vector<std::string> words{"redis-server", "--port",    std::to_string(port),
                                       "--bind",       "127.0.0.1", "--dir",
                                       _folder,        "--save",    "",
                                       "--appendonly", "yes",       "--appendfsync",
                                       "everysec",     "--logfile", "",
                                       "--daemonize",  "no"};
        for (const auto& w : _extra) words.push_back(w);
        std::FILE* log = SpawnReadingOutput(std::move(words), Errors::Shown, _pid);
        if (!log) return;
        char line[1024];
        bool ready = false;
        while (log && std::fgets(line, sizeof line, log))
            if (std::string(line).find("Ready to accept connections") != std::string::npos) {
                ready = true;
                break;
            }
        // The rest of its log is read away so that it never blocks on a full pipe.
        if (log)
            _drain = std::thread([log] {
                char rest[1024];
                while (std::fgets(rest, sizeof rest, log)) {
                }
                std::fclose(log);
            });
        if (!ready) Kill(SIGKILL);
    }

    // Ends the server with the signal and waits for it.
    void Kill(int signal) {
        if (_pid > 0) {
            ::kill(_pid, signal);
            ::waitpid(_pid, nullptr, 0);
            _pid = 0;
        }
        if (_drain.joinable()) _drain.join();
    }

    // What redis-cli answers to the command, its last line break cut.
    std::string Cli(const std::string& command) const {
        const std::string line =
            "redis-cli -h 127.0.0.1 -p " + std::to_string(port) + " " + command + " 2>&1";
        std::string out;
        if (std::FILE* pipe = ::popen(line.c_str(), "r")) {
            char buffer[4096];
            while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
            ::pclose(pipe);
        }
        while (!out.empty() && out.back() == '\n') out.pop_back();
        return out;
    }

    std::uint16_t port = 0;

private:
    std::vector<std::string> _extra;
    std::unique_ptr<ScratchFolder> _scratch;
    std::string _folder;
    pid_t _pid = 0;
    std::thread _drain;
};

// A Redis Cluster of three primaries (no replicas), each a redis-server of its own, made with
// redis-cli --cluster create; returns once every primary says the cluster is up.
inline std::vector<std::unique_ptr<RedisProcess>> StartCluster() {
    std::vector<std::unique_ptr<RedisProcess>> servers;
    std::string addresses;
    for (int i = 0; i < 3; ++i) {
        servers.push_back(std::make_unique<RedisProcess>(
            std::vector<std::string>{"--cluster-enabled", "yes", "--cluster-config-file", "nodes.conf",
                                     "--cluster-node-timeout", "5000"}));
        addresses += " " + servers.back()->Address();
    }
    const std::string create = "redis-cli --cluster create" + addresses + " --cluster-yes >/dev/null 2>&1";
    EXPECT_EQ(std::system(create.c_str()), 0) << create;
    // Each primary learns the others' slots over the cluster bus; the test starts when all agree.
    for (auto& server : servers) {
        bool up = false;
        for (int attempt = 0; attempt < 2000 && !up; ++attempt)
            up = server->Cli("CLUSTER INFO").find("cluster_state:ok") != std::string::npos;
        EXPECT_TRUE(up) << server->Address() << " never saw the cluster up";
    }
    return servers;
}

// cardroomd as a process of its own on a free loopback port, for a node that a test kills or stalls. Its
// log is read as it comes, so that a test can wait for a line of it.
class CardroomdProcess {
public:
    explicit CardroomdProcess(std::vector<std::string> extra) {
        std::vector<std::string> words{CARDROOMD, "--listen", "127.0.0.1", "--port", "0"};
        for (auto& w : extra) words.push_back(std::move(w));
        _out = SpawnReadingOutput(std::move(words), Errors::Read, _pid);
        char line[4096];
        while (_out && std::fgets(line, sizeof line, _out)) {
            const std::string text(line);
            if (auto at = text.find("ws://"); at != std::string::npos) {
                url = text.substr(at, text.find_first_of("\r\n", at) - at);
                break;
            }
        }
        EXPECT_FALSE(url.empty()) << "cardroomd did not start";
        if (_out) _drain = std::thread([this] { Drain(); });
    }
    ~CardroomdProcess() {
        Kill(SIGKILL);
        if (_drain.joinable()) _drain.join();
        if (_out) std::fclose(_out);
    }
    CardroomdProcess(const CardroomdProcess&) = delete;
    CardroomdProcess& operator=(const CardroomdProcess&) = delete;

    void Kill(int signal) {
        if (_pid <= 0) return;
        ::kill(_pid, signal);
        ::waitpid(_pid, nullptr, 0);
        _pid = 0;
    }
    // Stops the process where it is, as a machine that stalls would, or lets it go on.
    void Pause(bool paused) {
        if (_pid > 0) ::kill(_pid, paused ? SIGSTOP : SIGCONT);
    }
    // Whether a line of the log has `part`, once one has; false when the process ended first or a minute of
    // the log went by without one.
    bool AwaitLine(std::string_view part) {
        std::unique_lock lock(_lock);
        const auto has = [&] {
            return std::any_of(_log.begin(), _log.end(),
                               [&](const std::string& line) { return line.find(part) != std::string::npos; });
        };
        _grew.wait_for(lock, std::chrono::seconds(60), [&] { return _ended || has(); });
        return has();
    }

    std::string url;

private:
    void Drain() {
        char line[4096];
        while (std::fgets(line, sizeof line, _out)) {
            std::lock_guard guard(_lock);
            _log.emplace_back(line);
            _grew.notify_all();
        }
        std::lock_guard guard(_lock);
        _ended = true;
        _grew.notify_all();
    }

    pid_t _pid = 0;
    std::FILE* _out = nullptr;
    std::thread _drain;
    std::mutex _lock;
    std::condition_variable _grew;
    std::vector<std::string> _log;
    bool _ended = false;
};

// A node of the store that a test kills: a short lease, so that the others soon count its members as
// dropped, and no limit on refusals that a test's clients would reach.
inline std::unique_ptr<CardroomdProcess> NodeProcess(const std::string& store) {
    return std::make_unique<CardroomdProcess>(std::vector<std::string>{
        "--store", store, "--store-lease", "300", "--max-refusals-per-minute", "100000"});
}

}  // namespace cardroom::test
