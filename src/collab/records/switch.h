#pragma once

#include <optional>
#include <string>
#include <vector>

#include "collab/records/project.h"
#include "json/record.h"

namespace tessolar::collab {

/// A file that a switch to a version may replace, with the version's hash of it.
struct SwitchedFile {
    std::string path;  ///< Relative to the project folder, as the version lists it.
    std::string sha256;

    bool operator==(const SwitchedFile&) const = default;
};
constexpr auto describe(json::Tag<SwitchedFile>) {
    return json::record("SwitchedFile", json::required("path", &SwitchedFile::path),
                        json::required("sha256", &SwitchedFile::sha256));
}

/// What the switch for live work replaced, written before it replaces anything, so that a switch which is cut off or
/// written over can be taken back. The kept files are relative to the project folder.
struct BeforeSwitch {
    State state;
    std::string version_id;
    std::string set_sha256;                    ///< The version's set, as the switch wrote it in the set's place.
    std::optional<std::string> set;            ///< The kept set; none when there was no set.
    std::optional<std::string> mine_sha256;    ///< The set when it was kept.
    std::optional<std::string> base;           ///< The kept base files; none when there were none.
    std::optional<std::string> base_manifest;  //
    std::optional<std::string> carried;        ///< The kept list of carried plug-in data; none when there was none.
    std::string files_dir;                     ///< Where the replaced files are kept, under their own paths.
    std::vector<SwitchedFile> files;           ///< Every file of the version, whether it was replaced or not.
    bool done = false;                         ///< The state names the version.

    bool operator==(const BeforeSwitch&) const = default;
};
constexpr auto describe(json::Tag<BeforeSwitch>) {
    return json::record("BeforeSwitch",                                                 //
                        json::required("state", &BeforeSwitch::state),                  //
                        json::required("versionId", &BeforeSwitch::version_id),         //
                        json::required("setSha256", &BeforeSwitch::set_sha256),         //
                        json::defaulted("set", &BeforeSwitch::set),                     //
                        json::defaulted("mineSha256", &BeforeSwitch::mine_sha256),      //
                        json::defaulted("base", &BeforeSwitch::base),                   //
                        json::defaulted("baseManifest", &BeforeSwitch::base_manifest),  //
                        json::defaulted("carried", &BeforeSwitch::carried),             //
                        json::required("filesDir", &BeforeSwitch::files_dir),           //
                        json::defaulted("files", &BeforeSwitch::files),                 //
                        json::required("done", &BeforeSwitch::done));
}

}  // namespace tessolar::collab
