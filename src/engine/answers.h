#pragma once

// What the set engine's commands answer. The merge has a header of its own.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/manifest.h"
#include "engine/merge.h"
#include "json/record.h"

namespace tessolar::engine {

/// The one answer to "do these sets hold the same work", from fingerprints asked for now or kept from earlier. One that
/// is not known, as for a set that could not be read, tells nothing, so it matches none, not even another unknown one.
[[nodiscard]] inline bool same_work(std::optional<std::string_view> one, std::optional<std::string_view> other) {
    return one && other && !one->empty() && *one == *other;
}

/// Two sets hold the same work when their fingerprints are, by `same_work`.
struct Fingerprint {
    std::string set_fp;

    bool operator==(const Fingerprint&) const = default;
};
constexpr auto describe(json::Tag<Fingerprint>) {
    return json::record("Fingerprint", json::required("set_fp", &Fingerprint::set_fp));
}

struct Pack {
    Manifest manifest;

    bool operator==(const Pack&) const = default;
};
constexpr auto describe(json::Tag<Pack>) {
    return json::record("Pack", json::required("manifest", &Pack::manifest));
}

/// A factory Pack that the set uses and this computer lacks.
struct PackMissing {
    std::optional<std::string> pack;

    bool operator==(const PackMissing&) const = default;
};
constexpr auto describe(json::Tag<PackMissing>) {
    return json::record("PackMissing", json::optional("pack", &PackMissing::pack));
}

/// A plug-in that the set uses and this computer lacks.
struct PluginMissing {
    std::string name;
    std::string format;
    std::string reason;  ///< The engine's code, such as "au_on_windows".

    bool operator==(const PluginMissing&) const = default;
};
constexpr auto describe(json::Tag<PluginMissing>) {
    return json::record("PluginMissing", json::required("name", &PluginMissing::name),
                        json::required("format", &PluginMissing::format),
                        json::required("reason", &PluginMissing::reason));
}

struct MachineCheck {
    std::vector<PackMissing> factory_missing;
    std::vector<PluginMissing> plugins_missing;

    bool operator==(const MachineCheck&) const = default;
};
constexpr auto describe(json::Tag<MachineCheck>) {
    return json::record("MachineCheck", json::defaulted("factory_missing", &MachineCheck::factory_missing),
                        json::defaulted("plugins_missing", &MachineCheck::plugins_missing));
}

/// One device's plug-in data that a change would lose.
struct Lost {
    std::string track;
    std::string device;
    std::string format;
    std::string what;

    bool operator==(const Lost&) const = default;
};
constexpr auto describe(json::Tag<Lost>) {
    return json::record("Lost",                                   //
                        json::required("track", &Lost::track),    //
                        json::required("device", &Lost::device),  //
                        json::required("format", &Lost::format),  //
                        json::required("what", &Lost::what));
}

struct Losses {
    std::vector<Lost> lost;

    bool operator==(const Losses&) const = default;
};
constexpr auto describe(json::Tag<Losses>) {
    return json::record("Losses", json::required("lost", &Losses::lost));
}

struct Carried {
    std::vector<Lost> carried;  ///< What the engine carried into the output set.
    std::vector<Lost> lost;     ///< What it could not carry.
    json::Array stale;
    json::Array tracks;

    bool operator==(const Carried&) const = default;
};
constexpr auto describe(json::Tag<Carried>) {
    return json::record("Carried",                                      //
                        json::defaulted("carried", &Carried::carried),  //
                        json::defaulted("lost", &Carried::lost),        //
                        json::defaulted("stale", &Carried::stale),      //
                        json::defaulted("tracks", &Carried::tracks));
}

/// One audio clip of a frozen track.
struct FrozenClip {
    std::string file;
    double at = 0;  ///< Its place in the arrangement.
    double len = 0;
    double from = 0;  ///< Its start within the file.
    bool warped = false;

    bool operator==(const FrozenClip&) const = default;
};
constexpr auto describe(json::Tag<FrozenClip>) {
    return json::record("FrozenClip",                               //
                        json::required("file", &FrozenClip::file),  //
                        json::required("at", &FrozenClip::at),      //
                        json::required("len", &FrozenClip::len),    //
                        json::required("from", &FrozenClip::from),  //
                        json::required("warped", &FrozenClip::warped));
}

struct Frozen {
    std::vector<FrozenClip> clips;

    bool operator==(const Frozen&) const = default;
};
constexpr auto describe(json::Tag<Frozen>) {
    return json::record("Frozen", json::required("clips", &Frozen::clips));
}

}  // namespace tessolar::engine
