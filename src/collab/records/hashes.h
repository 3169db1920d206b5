#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "json/record.h"
#include "json/uint128.h"

namespace tessolar::collab {

/// A file's hash, which holds as long as the file bears the mark of size and time that it was hashed with.
struct Known {
    std::uint64_t size = 0;
    /// Whole milliseconds, which is all that earlier versions kept, and still written for them. Two writes within one
    /// millisecond share it, so it is never compared.
    json::Uint128 modified_ms;
    std::string sha256;
    /// The time of the mark. An entry from an earlier version has none, so it matches nothing and is hashed again.
    std::optional<std::uint64_t> modified_ns;

    bool operator==(const Known&) const = default;
};
constexpr auto describe(json::Tag<Known>) {
    return json::record("Known", json::required("size", &Known::size),
                        json::required("modified_ms", &Known::modified_ms), json::required("sha256", &Known::sha256),
                        json::optional("modified_ns", &Known::modified_ns).omitted_when_none());
}

/// A hash cache file, by path key.
using KnownMap = json::Map<Known>;

}  // namespace tessolar::collab
