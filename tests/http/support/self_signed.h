#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "base/path.h"

namespace tessolar::test {

/// A certificate that is its own authority, for names such as "DNS:localhost" or "IP:127.0.0.1".
struct SelfSigned {
    explicit SelfSigned(std::string_view names = "DNS:localhost");

    [[nodiscard]] std::string pem() const;
    [[nodiscard]] std::string key_pem() const;

    /// Writes both as PEM files into the folder, and answers the certificate's file and the key's.
    [[nodiscard]] std::pair<Path, Path> write_to(const Path& folder) const;

    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key{EVP_RSA_gen(2048), EVP_PKEY_free};
    std::unique_ptr<X509, decltype(&X509_free)> certificate{X509_new(), X509_free};
};

}  // namespace tessolar::test
