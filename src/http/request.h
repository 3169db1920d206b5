#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/path.h"
#include "http/url.h"
#include "os/file.h"

namespace tessolar::http {

/// The time-outs run on real time.
struct Options {
    std::string user_agent;
    std::chrono::milliseconds connect_timeout = std::chrono::seconds(30);
    /// The longest wait for any one read or write, so that a slow but steady transfer is never cut off.
    std::chrono::milliseconds stall_timeout = std::chrono::seconds(120);
    /// For connecting, sending, redirects and the whole answer together.
    std::optional<std::chrono::milliseconds> overall_timeout;
    /// A PEM file with a certificate authority to trust, or empty. Only the sandbox has one.
    Path extra_authority;
};

enum class Method { get, post, put, del };

struct Header {
    std::string name;
    std::string value;
};

/// A body streamed from an open file: exactly its first `size` bytes. The file must outlive the response.
struct FileBody {
    os::FileReader* file = nullptr;
    std::uint64_t size = 0;
    /// Sees each piece before it goes out; false abandons the request. The offsets start again when the body does.
    std::function<bool(std::uint64_t offset, std::string_view piece)> approve;
};

/// How much of an answer one read hands over at most, unless one delivery into an empty piece was larger; a body
/// goes out in pieces no larger either.
constexpr std::size_t default_piece_size = std::size_t{256} * 1024;

struct Request {
    Method method = Method::get;
    std::string url;
    std::vector<Header> headers;        ///< The client adds Host, User-Agent, Accept and Content-Length.
    std::string body;                   ///< For POST and PUT.
    std::optional<FileBody> file_body;  ///< Sent in place of `body`.
    /// When given, an address that it refuses is not fetched, whether the request names it or a redirect does.
    std::function<bool(const Url& address)> accepts;
    std::size_t piece_size = default_piece_size;
};

/// Why there is no answer, or no whole one. An error status is an answer.
struct Failure {
    enum class Kind {
        refused,     ///< Not sent or not followed: not an http or https address, or a header that cannot be written.
        connection,  ///< Name lookup, connecting, TLS, a broken or cut-off answer, too many redirects.
        timeout,
        stopped,    ///< The calling thread was asked to stop.
        too_large,  ///< The body is longer than the caller allowed.
        file,       ///< The file of the request's body could not be read, or is too short.
    };

    Kind kind = Kind::connection;
    std::string text;  ///< The technical cause. It never holds a header's value or an address's path or query.
};

}  // namespace tessolar::http
