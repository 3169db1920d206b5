#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/path.h"
#include "json/record.h"

namespace tessolar::collab {

/// What ties a project folder to its project on the service.
struct State {
    std::uint32_t schema = 1;
    std::string project_id;
    std::string project_name;
    std::string role;
    std::string set_name;         ///< The set's file name in this folder.
    std::string base_version_id;  ///< The version that the set was last brought level with.
    std::int64_t base_number = 0;
    std::optional<std::string> last_draft_id;  ///< The parent of the next draft.
    std::optional<std::string> last_draft_fp;
    std::optional<std::string> last_draft_packed;
    std::optional<std::string> last_draft_manifest;
    bool read_only = false;
    std::optional<std::string> main_set_name;  ///< The set's name in the versions, where it is not `set_name`.

    bool operator==(const State&) const = default;
};
constexpr auto describe(json::Tag<State>) {
    return json::record("State",                                                           //
                        json::required("schema", &State::schema),                          //
                        json::required("projectId", &State::project_id),                   //
                        json::required("projectName", &State::project_name),               //
                        json::required("role", &State::role),                              //
                        json::required("setName", &State::set_name),                       //
                        json::required("baseVersionId", &State::base_version_id),          //
                        json::required("baseNumber", &State::base_number),                 //
                        json::optional("lastDraftId", &State::last_draft_id),              //
                        json::optional("lastDraftFp", &State::last_draft_fp),              //
                        json::optional("lastDraftPacked", &State::last_draft_packed),      //
                        json::optional("lastDraftManifest", &State::last_draft_manifest),  //
                        json::required("readOnly", &State::read_only),                     //
                        json::defaulted("mainSetName", &State::main_set_name).omitted_when_none());
}

/// One project in the list of those on this computer.
struct Entry {
    std::string project_id;
    Path folder;
    bool read_only = false;

    bool operator==(const Entry&) const = default;
};
constexpr auto describe(json::Tag<Entry>) {
    return json::record("Entry", json::required("projectId", &Entry::project_id),
                        json::required("folder", &Entry::folder), json::required("readOnly", &Entry::read_only));
}

}  // namespace tessolar::collab
