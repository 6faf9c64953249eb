// The server given a certificate speaks wss://; clients check the certificate against what they trust.
#include <gtest/gtest.h>

#include <stdexcept>

#include "RoomServer.h"
#include "TestCertificate.h"
#include "WirePeer.h"

namespace cardroom {
namespace {

using test::TestCertificate;
using test::TestServer;
using test::WirePeer;

// Only the two file paths differ from TestServer's usual settings, so a secure and a plain server
// otherwise start alike.
server::ServerSettings SecureSettings(const TestCertificate& certificate) {
    auto settings = TestServer::Settings();
    settings.certificateFile = certificate.certificateFile;
    settings.keyFile = certificate.keyFile;
    return settings;
}

class SecureRoomServerTest : public ::testing::Test {
protected:
    // The certificate is self-signed, so the file the server presents also serves as the client's
    // trust anchor.
    WebSocketClientOptions Trusting() const {
        WebSocketClientOptions options;
        options.trustedCertificates = certificate.certificateFile;
        return options;
    }

    // Order matters here: the server's initializer reads the certificate's paths, so the
    // certificate must be built first. Destruction runs backwards, so the files are removed only
    // after the server is gone.
    TestCertificate certificate;
    TestServer server{SecureSettings(certificate)};
    std::shared_ptr<WebSocketIo> io = std::make_shared<WebSocketIo>(1);
};

TEST_F(SecureRoomServerTest, AClientThatTrustsTheCertificatePlaysOverWss) {
    // rfind from position 0 can match only at the start, so a result of 0 means the prefix is
    // there.
    ASSERT_EQ(server.url.rfind("wss://127.0.0.1:", 0), 0u) << server.url;
    WirePeer a(*io, server.url, Trusting()), b(*io, server.url, Trusting());
    a.ConnectAs("a");
    a.Create("secure");
    b.ConnectAs("b");
    b.Join("secure");
    b.Send(SetRoomPropertiesRequest{{{"step", 1}}, {}});
    EXPECT_EQ(a.Await<PropertiesChanged>().writer, "b");
}

TEST_F(SecureRoomServerTest, AClientThatDoesNotTrustTheCertificateOrSpeaksPlainWebSocketGetsNowhere) {
    // No options are passed, so nothing vouches for the self-signed certificate and the handshake
    // fails.
    WirePeer untrusting(*io, server.url);
    const auto reason = untrusting.WaitClosed();
    ASSERT_TRUE(reason);
    EXPECT_NE(reason->find("TLS handshake failed"), std::string::npos) << *reason;

    WirePeer plain(*io, "ws://127.0.0.1:" + std::to_string(server.port));
    EXPECT_TRUE(plain.WaitClosed());

    WirePeer trusting(*io, server.url, Trusting());
    trusting.ConnectAs("still-served");
    // One line for each of the two clients turned away above.
    EXPECT_GE(server.LogLinesWith("TLS handshake failed"), 2u);
}

TEST(SecureRoomServer, ACertificateThatCannotBeUsedStopsTheStartWithItsName) {
    TestCertificate certificate;
    auto settings = SecureSettings(certificate);
    // The certificate file stays valid, so the error must come from the key path.
    settings.keyFile = "/nonexistent/key.pem";
    server::RoomServer server;
    try {
        server.Start(settings, [](std::string_view) {});
        ADD_FAILURE() << "started";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/key.pem"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(server.Running());
}

}  // namespace
}  // namespace cardroom
