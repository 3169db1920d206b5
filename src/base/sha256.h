#pragma once

#include <memory>
#include <string>
#include <string_view>

struct evp_md_ctx_st;

namespace tessolar {

/// A SHA-256 digest that is fed piece by piece.
class Sha256 {
public:
    Sha256();

    void add(std::string_view bytes);

    /// The digest in lower-case hexadecimal. Nothing can be added afterwards.
    std::string finish();
    /// As `finish`, giving the 32 bytes themselves.
    std::string finish_bytes();

private:
    std::unique_ptr<evp_md_ctx_st, void (*)(evp_md_ctx_st*)> context_;
};

std::string sha256_hex(std::string_view bytes);
std::string sha256_bytes(std::string_view bytes);

}  // namespace tessolar
