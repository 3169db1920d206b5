#pragma once

#include <cstdint>
#include <string>

#include "json/record.h"
#include "json/uint128.h"

namespace tessolar::collab {

/// A file's hash, which holds as long as its size and time stay the same.
struct Known {
    std::uint64_t size = 0;
    json::Uint128 modified_ms;
    std::string sha256;

    bool operator==(const Known&) const = default;
};
constexpr auto describe(json::Tag<Known>) {
    return json::record("Known", json::required("size", &Known::size),
                        json::required("modified_ms", &Known::modified_ms), json::required("sha256", &Known::sha256));
}

/// A hash cache file, by path key.
using KnownMap = json::Map<Known>;

}  // namespace tessolar::collab
