/*
 * Wraps OpenSSL's digest, random and Base64 calls so that callers deal only in strings. Sha256
 * takes its bytes in pieces and then gives the digest; sha256_hex goes through the same steps for
 * one string. A digest or random call that does not succeed becomes an exception through require.
 */
#include "sandbox/common/crypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <span>
#include <stdexcept>
#include <vector>

namespace tessolar::sandbox {
namespace {

void require(int openssl_result) {
    if (openssl_result != 1) throw std::runtime_error("OpenSSL failed.");
}

std::string to_hex(std::span<const unsigned char> bytes) {
    constexpr std::string_view digits = "0123456789abcdef";
    std::string hex;
    // The high half comes first: byte 58 gives 58 / 16 = 3 and 58 % 16 = 10, so "3a".
    for (const auto byte : bytes) hex += {digits[byte / 16], digits[byte % 16]};
    return hex;
}

}  // namespace

Sha256::Sha256() : context_(EVP_MD_CTX_new(), EVP_MD_CTX_free) {
    require(EVP_DigestInit_ex(context_.get(), EVP_sha256(), nullptr));
}

void Sha256::add(std::string_view bytes) {
    require(EVP_DigestUpdate(context_.get(), bytes.data(), bytes.size()));
}

std::string Sha256::finish() {
    std::array<unsigned char, 32> digest{};
    require(EVP_DigestFinal_ex(context_.get(), digest.data(), nullptr));
    return to_hex(digest);
}

std::string sha256_hex(std::string_view bytes) {
    Sha256 hash;
    hash.add(bytes);
    return hash.finish();
}

std::string random_hex(std::size_t bytes) {
    std::vector<unsigned char> random(bytes);
    require(RAND_bytes(random.data(), static_cast<int>(bytes)));
    return to_hex(random);
}

std::string to_base64(std::string_view bytes) {
    const std::vector<unsigned char> plain(bytes.begin(), bytes.end());
    // Each begun group of three bytes takes four characters, and EVP_EncodeBlock adds a closing
    // zero: 4 bytes need (4 + 2) / 3 * 4 + 1 = 9.
    std::vector<unsigned char> encoded(((plain.size() + 2) / 3 * 4) + 1);
    const auto length = EVP_EncodeBlock(encoded.data(), plain.data(), static_cast<int>(plain.size()));
    return {encoded.begin(), encoded.begin() + length};
}

}  // namespace tessolar::sandbox
