/*
 * Computes SHA-256 through OpenSSL, piece by piece or in one call. The constructor readies a
 * context, `add` feeds it and `finish_bytes` closes it; the hexadecimal forms encode those same
 * bytes. A step that OpenSSL refuses throws.
 */
#include "base/sha256.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <stdexcept>

#include "base/encoding.h"

namespace tessolar {
namespace {

void require(bool done) {
    if (!done) throw std::runtime_error("OpenSSL could not compute a SHA-256 digest");
}

}  // namespace

Sha256::Sha256() : context_(EVP_MD_CTX_new(), EVP_MD_CTX_free) {
    // The null test comes first, so that a failed allocation never reaches the initialiser.
    require(context_ && EVP_DigestInit_ex(context_.get(), EVP_sha256(), nullptr) == 1);
}

void Sha256::add(std::string_view bytes) {
    require(EVP_DigestUpdate(context_.get(), bytes.data(), bytes.size()) == 1);
}

std::string Sha256::finish() {
    return to_lower_hex(finish_bytes());
}

std::string Sha256::finish_bytes() {
    // OpenSSL writes straight into the string, which must therefore have its full length
    // beforehand.
    std::string digest(SHA256_DIGEST_LENGTH, '\0');
    require(EVP_DigestFinal_ex(context_.get(), reinterpret_cast<unsigned char*>(digest.data()), nullptr) == 1);
    return digest;
}

std::string sha256_hex(std::string_view bytes) {
    return to_lower_hex(sha256_bytes(bytes));
}

std::string sha256_bytes(std::string_view bytes) {
    Sha256 digest;
    digest.add(bytes);
    return digest.finish_bytes();
}

}  // namespace tessolar
