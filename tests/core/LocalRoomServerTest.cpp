/*
 * Runs the in-process room server through its transports: a connector opens a connection on an
 * inbox, requests go in by Send, and the answers are read back with TakeReady at a given time. The
 * tests check delivery delays on a simulated clock, the order of changes written from several
 * threads, and the refusal of a connection above the limit. Where the room's own state matters, it
 * is read through WithCore.
 */
#include "RoomService/LocalRoomServer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Clock.h"
#include "RoomService/RoomErrorCode.h"

namespace cardroom {
namespace {

// The defaulted equality lets two whole runs be compared. The type is a view, so the text behind
// it has to outlive the message, which the polling loop lets go.
struct Arrival {
    std::string_view type;
    double at;
    friend bool operator==(const Arrival&, const Arrival&) = default;
};

// When each message the core sends a new connection's welcome becomes ready, polling in steps of 10 ms.
std::vector<Arrival> WelcomeArrivals(std::int32_t delaySeed, DeliveryDelay delay) {
    LocalRoomServer::Options options;
    options.delaySeed = delaySeed;
    LocalRoomServer server(options);
    SimulatedClock clock;
    // Starting at 5 rather than 0 shows that delays are added to the receiver's clock: a delay of
    // 0.5 is due at 5.5.
    clock.Advance(5);
    auto inbox = std::make_shared<RoomInbox>();
    auto transport = server.ConnectorFor(&clock, delay)->Open(inbox);
    transport->Send(ConnectRequest{"2", "a", ""});
    std::vector<Arrival> arrivals;
    // Covers 5 to 7 seconds, past the longest delay used here. The time is computed from the step
    // instead of summed up, so rounding does not build up and step 0 is exactly 5.
    for (int step = 0; step <= 200; ++step) {
        const double now = 5 + step * 0.01;
        for (const auto& m : inbox->TakeReady(now)) arrivals.push_back({TypeOf(*m), now});
    }
    return arrivals;
}

TEST(LocalRoomServerTest, EachMessageWaitsItsSeededDelayOnTheReceiversClockAndNoneOvertakesAnother) {
    const auto arrivals = WelcomeArrivals(4, {0.5, 1.0});
    ASSERT_EQ(arrivals.size(), 3u);
    EXPECT_EQ(arrivals[0].type, "welcome");
    EXPECT_EQ(arrivals[1].type, "lobbyEntered");
    EXPECT_EQ(arrivals[2].type, "roomList");
    for (std::size_t i = 0; i < arrivals.size(); ++i) {
        EXPECT_GE(arrivals[i].at, 5.5);
        // One poll step is allowed on top of 5 + 1.0, since a message is noticed at the first poll
        // after it is due: one due at 5.996 is recorded at about 6.00.
        EXPECT_LE(arrivals[i].at, 6.01);
        if (i > 0) {
            EXPECT_GE(arrivals[i].at, arrivals[i - 1].at);
        }
    }
    EXPECT_EQ(WelcomeArrivals(4, {0.5, 1.0}), arrivals) << "the same seed, the same delays";
    EXPECT_NE(WelcomeArrivals(5, {0.5, 1.0}), arrivals);
    for (const auto& a : WelcomeArrivals(4, {})) EXPECT_EQ(a.at, 5) << "no delay: ready at once";
}

// The devices of the simulator may run on threads of their own; the one lock keeps the core whole and every
// member's view in the same order.
TEST(LocalRoomServerTest, WritersOnSeveralThreadsAreAllDeliveredToEveryMemberInOneOrder) {
    LocalRoomServer server;
    constexpr int Members = 4;
    constexpr int Writes = 250;
    std::vector<std::shared_ptr<RoomInbox>> inboxes;
    std::vector<std::unique_ptr<RoomTransport>> transports;
    for (int i = 0; i < Members; ++i) {
        inboxes.push_back(std::make_shared<RoomInbox>());
        transports.push_back(server.ConnectorFor(nullptr)->Open(inboxes.back()));
        transports.back()->Send(ConnectRequest{"2", "m" + std::to_string(i), ""});
        // The first member has to create the room before the others can join. All of this happens
        // before a writer starts, so no member misses a change.
        if (i == 0)
            transports.back()->Send(CreateRoomRequest{"r", {}});
        else
            transports.back()->Send(JoinRoomRequest{"r"});
    }
    std::vector<std::thread> writers;
    for (int i = 0; i < Members; ++i)
        writers.emplace_back([&, i] {
            // Each thread has its own transport and its own key, so the last value of a key
            // depends on one writer alone.
            for (int w = 0; w < Writes; ++w)
                transports[static_cast<std::size_t>(i)]->Send(
                    SetRoomPropertiesRequest{{{"k" + std::to_string(i), w}}, {}});
        });
    // Joining first means all sends are finished, so a single TakeReady per inbox is enough.
    for (auto& t : writers) t.join();

    std::vector<std::vector<std::uint64_t>> orders;
    std::vector<std::vector<std::string>> writerOrders;
    for (const auto& inbox : inboxes) {
        auto& order = orders.emplace_back();
        auto& seen = writerOrders.emplace_back();
        for (const auto& m : inbox->TakeReady(0))
            if (const auto* change = std::get_if<PropertiesChanged>(m.get())) {
                order.push_back(change->sequence);
                seen.push_back(change->writer);
            }
    }
    ASSERT_EQ(orders[0].size(), static_cast<std::size_t>(Members * Writes));
    // Steps of exactly one rule out a lost, repeated or reordered change. The other inboxes need
    // only equal this one.
    for (std::size_t i = 1; i < orders[0].size(); ++i) ASSERT_EQ(orders[0][i], orders[0][i - 1] + 1);
    for (int i = 1; i < Members; ++i) {
        EXPECT_EQ(orders[static_cast<std::size_t>(i)], orders[0]);
        EXPECT_EQ(writerOrders[static_cast<std::size_t>(i)], writerOrders[0]);
    }
    // The lambda returns the room by value, so the checks below read a copy and not the core's
    // live room.
    const auto room = server.WithCore([](RoomServiceCore& core) { return *core.FindRoom("2", "r"); });
    for (int i = 0; i < Members; ++i) EXPECT_EQ(room.properties.GetInt("k" + std::to_string(i)), Writes - 1);
}

TEST(LocalRoomServerTest, AConnectionOverTheServicesLimitIsToldItIsDisconnected) {
    LocalRoomServer::Options options;
    // The first connection never sends a ConnectRequest, yet it takes the one place: opening
    // counts, not identifying.
    options.core.limits.maxConnections = 1;
    LocalRoomServer server(options);
    auto first = std::make_shared<RoomInbox>();
    auto second = std::make_shared<RoomInbox>();
    auto kept = server.ConnectorFor(nullptr)->Open(first);
    auto refused = server.ConnectorFor(nullptr)->Open(second);
    refused->Send(ConnectRequest{"2", "b", ""});

    const auto messages = second->TakeReady(0);
    ASSERT_EQ(messages.size(), 1u);
    ASSERT_TRUE(std::holds_alternative<Disconnected>(*messages[0]));
    EXPECT_EQ(std::get<Disconnected>(*messages[0]).code, RoomErrorCode::ServiceFull);
    EXPECT_EQ(server.WithCore([](RoomServiceCore& core) { return core.ConnectionCount(); }), 1u);
}

}  // namespace
}  // namespace cardroom
