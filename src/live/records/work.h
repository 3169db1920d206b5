#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "json/record.h"

namespace tessolar::live {

/// The note that a project keeps of its last live work.
struct LiveWork {
    std::string fp;  ///< The set's fingerprint at the last save.
    std::string since;
    std::optional<std::string> ended;  ///< None while it goes on.
    bool alone = false;                ///< Nobody else was in the room.

    bool operator==(const LiveWork&) const = default;
};
constexpr auto describe(json::Tag<LiveWork>) {
    return json::record("LiveWork",                                  //
                        json::defaulted("fp", &LiveWork::fp),        //
                        json::required("since", &LiveWork::since),   //
                        json::defaulted("ended", &LiveWork::ended),  //
                        json::defaulted("alone", &LiveWork::alone));
}

/// The version that a room works on.
struct Epoch {
    std::string version_id;
    std::int64_t seq = 0;

    bool operator==(const Epoch&) const = default;
};
constexpr auto describe(json::Tag<Epoch>) {
    return json::record("Epoch", json::required("versionId", &Epoch::version_id), json::required("seq", &Epoch::seq));
}

/// What the relay says about a room.
struct RoomInfo {
    std::optional<Epoch> epoch;
    json::Array peers;

    bool operator==(const RoomInfo&) const = default;
};
constexpr auto describe(json::Tag<RoomInfo>) {
    return json::record("RoomInfo", json::optional("epoch", &RoomInfo::epoch),
                        json::defaulted("peers", &RoomInfo::peers));
}

}  // namespace tessolar::live
