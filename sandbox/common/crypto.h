/*
 * Declares SHA-256, random and Base64 helpers that work on plain strings.
 */
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// OpenSSL's own struct name, declared here so that including this header does not pull in
// OpenSSL's.
struct evp_md_ctx_st;

namespace tessolar::sandbox {

class Sha256 {
public:
    Sha256();

    void add(std::string_view bytes);
    /// Lower-case hexadecimal. Call it once.
    std::string finish();

private:
    std::unique_ptr<evp_md_ctx_st, void (*)(evp_md_ctx_st*)> context_;
};

std::string sha256_hex(std::string_view bytes);
std::string random_hex(std::size_t bytes);
std::string to_base64(std::string_view bytes);

}  // namespace tessolar::sandbox
