/*
 * Connects the client over HTTPS to a server with a self-signed certificate, and checks when the
 * client accepts it. Each fetch may hand the client one further authority as a PEM file. Where the
 * handshake fails, the server must not have noted a request.
 */
#include <gtest/gtest.h>

#include "base/support/results.h"
#include "http/client.h"
#include "http/loopback_server.h"
#include "http/support/self_signed.h"
#include "os/environment.h"
#include "os/support/temp_folder.h"

namespace tessolar::test {
namespace {

class Tls : public testing::Test {
protected:
    Result<std::string, http::Failure> fetch(std::string_view host, const SelfSigned* trusted) {
        // A null `trusted` leaves the path empty, and so names no extra authority.
        const auto authority = trusted != nullptr ? put_file(folder / "authority.pem", trusted->pem()) : Path();
        const http::Client client({.extra_authority = authority});
        TRY_ASSIGN(auto response, client.send({.url = formatted("https://{}:{}/", host, server.port())}));
        return response.read_all(100);
    }

    TempFolder folder;
    // Must be declared before the server, which is built from its certificate and key.
    SelfSigned identity;
    LoopbackServer server{[](const auto&, auto& response) { response.set_content("hello", "text/plain"); },
                          std::make_unique<httplib::SSLServer>(identity.certificate.get(), identity.key.get())};
};

TEST_F(Tls, AnUnknownAuthorityIsRefused) {
    if (os::on_windows && os::environment_variable("WINEDLLOVERRIDES")) {
        GTEST_SKIP() << "Wine's Schannel leaves out the check against the system's authorities";
    }
    EXPECT_EQ(failure_of(fetch("localhost", nullptr)).kind, http::Failure::Kind::connection);
    EXPECT_TRUE(server.seen().empty());
}

TEST_F(Tls, AnExtraAuthorityVouchesOnlyForItsOwnCertificatesAndTheirNames) {
    // Also made out to localhost, but with a key of its own, so the name alone must not be enough.
    const SelfSigned stranger;
    EXPECT_EQ(failure_of(fetch("localhost", &stranger)).kind, http::Failure::Kind::connection);
    // The authority is the right one here, but the certificate names only DNS:localhost and not
    // the address.
    EXPECT_EQ(failure_of(fetch("127.0.0.1", &identity)).kind, http::Failure::Kind::connection);
    EXPECT_TRUE(server.seen().empty());

    const auto answer = fetch("localhost", &identity);
    // On failure this compares the error's text, so that the test's output shows the reason.
    EXPECT_EQ(answer ? *answer : answer.error().text, "hello");
}

}  // namespace
}  // namespace tessolar::test
