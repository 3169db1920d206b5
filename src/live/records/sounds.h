#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "json/record.h"

namespace tessolar::live {

/// One audio file of a shared sound.
struct SoundFile {
    std::string sha;
    std::uint64_t size = 0;
    std::string ext;

    bool operator==(const SoundFile&) const = default;
};
constexpr auto describe(json::Tag<SoundFile>) {
    return json::record("SoundFile", json::required("sha", &SoundFile::sha), json::required("size", &SoundFile::size),
                        json::required("ext", &SoundFile::ext));
}

/// A sound that this computer shares, with what its track was like at the time.
struct Shared {
    std::string device;
    json::Value clips;
    std::string sum;
    std::optional<std::string> track;  ///< The track's id in Live, by which the sound is stopped; none in older lists.

    bool operator==(const Shared&) const = default;
};
constexpr auto describe(json::Tag<Shared>) {
    return json::record("Shared", json::required("device", &Shared::device), json::required("clips", &Shared::clips),
                        json::required("sum", &Shared::sum),
                        json::defaulted("track", &Shared::track).omitted_when_none());
}

/// A project's shared sounds, by track name.
using SharedMap = json::Map<Shared>;

}  // namespace tessolar::live
