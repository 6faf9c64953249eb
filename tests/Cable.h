#pragma once

#include <memory>
#include <vector>

#include "RoomService/RoomErrorCode.h"
#include "RoomService/RoomTransport.h"

namespace cardroom::test {

inline ServerMessagePtr LostMessage() {
    return std::make_shared<const ServerMessage>(Disconnected{RoomErrorCode::ConnectionLost, "cable cut"});
}

// The network between the devices and a server, which a test can cut: the connections through it end as a
// lost connection does on both sides (the server sees them close, the client hears Disconnected), and while
// it is cut no new connection gets through.
class Cable final : public RoomConnector {
public:
    explicit Cable(std::shared_ptr<RoomConnector> server) : _server(std::move(server)) {}

    std::unique_ptr<RoomTransport> Open(std::shared_ptr<RoomInbox> inbox) override {
        auto link = std::make_shared<Link>();
        link->inbox = inbox;
        ++opened;
        if (_cut)
            inbox->Push(LostMessage());
        else if (!_hung)
            link->transport = _server->Open(inbox);
        _links.push_back(link);
        return std::make_unique<End>(link);
    }
    void Cut() {
        _cut = true;
        EndEvery(LostMessage());
    }
    // The server ends every connection through the cable with this code, as it does when it sends a device
    // off; new connections get through.
    void SendAway(std::int32_t code) {
        EndEvery(std::make_shared<const ServerMessage>(Disconnected{code, "sent away"}));
    }
    void Restore() {
        _cut = false;
        _hung = false;
    }
    // New connections get through to nowhere: whatever is sent on them is lost and nothing comes back.
    void Hang() { _hung = true; }

    int opened = 0;

private:
    void EndEvery(const ServerMessagePtr& told) {
        for (auto& weak : _links)
            if (auto link = weak.lock(); link && link->transport) {
                link->transport->Close();
                link->transport.reset();
                link->inbox->Push(told);
            }
        _links.clear();
    }

    struct Link {
        std::shared_ptr<RoomInbox> inbox;
        std::unique_ptr<RoomTransport> transport;
    };
    class End final : public RoomTransport {
    public:
        explicit End(std::shared_ptr<Link> link) : _link(std::move(link)) {}
        void Send(ClientMessage message) override {
            if (_link->transport) _link->transport->Send(std::move(message));
        }
        void Close() override {
            if (_link->transport) _link->transport->Close();
            _link->transport.reset();
        }

    private:
        std::shared_ptr<Link> _link;
    };

    std::shared_ptr<RoomConnector> _server;
    bool _cut = false;
    bool _hung = false;
    std::vector<std::weak_ptr<Link>> _links;
};

}  // namespace cardroom::test
