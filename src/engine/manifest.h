#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/file_list.h"
#include "json/record.h"

namespace tessolar::engine {

/// The set file itself.
struct SetEntry {
    std::string path;
    std::string sha256;
    std::uint64_t size = 0;

    bool operator==(const SetEntry&) const = default;
};
constexpr auto describe(json::Tag<SetEntry>) {
    return json::record("SetEntry", json::required("path", &SetEntry::path),
                        json::required("sha256", &SetEntry::sha256), json::required("size", &SetEntry::size));
}

/// A file that the set refers to and that is not there.
struct Missing {
    std::string path;
    std::string used_by;

    bool operator==(const Missing&) const = default;
};
constexpr auto describe(json::Tag<Missing>) {
    return json::record("Missing", json::required("path", &Missing::path),
                        json::defaulted("used_by", &Missing::used_by));
}

/// The Live version that saved a set.
struct Live {
    std::string creator;
    std::optional<std::string> minor;
    std::string release;

    bool operator==(const Live&) const = default;
};
constexpr auto describe(json::Tag<Live>) {
    return json::record("Live", json::defaulted("creator", &Live::creator), json::defaulted("minor", &Live::minor),
                        json::defaulted("release", &Live::release));
}

/// The set engine's description of one set. Its content is the engine's, so nothing in it is dropped on the way
/// through. It is moved rather than copied: its list of files can be long.
struct Manifest {
    std::uint32_t schema = 0;
    SetEntry set;
    Live live;
    FileList files;
    json::Array factory;  ///< The factory Packs that the set needs.
    json::Array plugins;
    std::vector<Missing> missing;
    json::Array tracks;
    json::Object extra;  ///< Every other member; never one named like those above.

    bool operator==(const Manifest&) const = default;
};
constexpr auto describe(json::Tag<Manifest>) {
    return json::record("Manifest",                                      //
                        json::required("schema", &Manifest::schema),     //
                        json::required("set", &Manifest::set),           //
                        json::required("live", &Manifest::live),         //
                        json::defaulted("files", &Manifest::files),      //
                        json::defaulted("factory", &Manifest::factory),  //
                        json::defaulted("plugins", &Manifest::plugins),  //
                        json::defaulted("missing", &Manifest::missing),  //
                        json::defaulted("tracks", &Manifest::tracks))
        .keeping_others_in(&Manifest::extra);
}

}  // namespace tessolar::engine
