#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include "base/support/results.h"
#include "http/client.h"
#include "http/loopback_server.h"
#include "os/environment.h"
#include "os/support/temp_folder.h"

namespace tessolar::test {
namespace {

/// A certificate for the name "localhost" that is its own authority.
struct SelfSigned {
    SelfSigned() {
        constexpr long day = 86'400;
        X509* const made = certificate.get();
        X509_set_version(made, X509_VERSION_3);
        ASN1_INTEGER_set(X509_get_serialNumber(made), 1);
        X509_gmtime_adj(X509_getm_notBefore(made), -day);
        X509_gmtime_adj(X509_getm_notAfter(made), day);
        X509_NAME_add_entry_by_txt(X509_get_subject_name(made), "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
        X509_set_issuer_name(made, X509_get_subject_name(made));
        X509_EXTENSION* const names = X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, "DNS:localhost");
        X509_add_ext(made, names, -1);
        X509_EXTENSION_free(names);
        X509_set_pubkey(made, key.get());
        X509_sign(made, key.get(), EVP_sha256());
    }

    [[nodiscard]] std::string pem() const {
        const std::unique_ptr<BIO, decltype(&BIO_free)> memory(BIO_new(BIO_s_mem()), BIO_free);
        PEM_write_bio_X509(memory.get(), certificate.get());
        std::string text(BIO_ctrl_pending(memory.get()), '\0');
        BIO_read(memory.get(), text.data(), static_cast<int>(text.size()));
        return text;
    }

    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key{EVP_RSA_gen(2048), EVP_PKEY_free};
    std::unique_ptr<X509, decltype(&X509_free)> certificate{X509_new(), X509_free};
};

class Tls : public testing::Test {
protected:
    Result<std::string, http::Failure> fetch(std::string_view host, const SelfSigned* trusted) {
        const auto authority = trusted != nullptr ? put_file(folder / "authority.pem", trusted->pem()) : Path();
        const http::Client client({.extra_authority = authority});
        TRY_ASSIGN(auto response, client.send({.url = formatted("https://{}:{}/", host, server.port())}));
        return response.read_all(100);
    }

    TempFolder folder;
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
    const SelfSigned stranger;
    EXPECT_EQ(failure_of(fetch("localhost", &stranger)).kind, http::Failure::Kind::connection);
    EXPECT_EQ(failure_of(fetch("127.0.0.1", &identity)).kind, http::Failure::Kind::connection);
    EXPECT_TRUE(server.seen().empty());

    const auto answer = fetch("localhost", &identity);
    EXPECT_EQ(answer ? *answer : answer.error().text, "hello");
}

}  // namespace
}  // namespace tessolar::test
