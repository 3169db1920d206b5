#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "collab/collab.h"
#include "engine/commands.h"
#include "engine/manifest.h"
#include "json/record.h"
#include "json/value.h"
#include "service/operations.h"

/// The request body of a new version, which drafts, shares, reviews and new projects all post.
namespace tessolar::collab {

enum class VersionKind : std::uint8_t {
    main,
    /// Next to main, where it replaces nobody's work.
    kept,
    draft,
};

/// The set as the service names it.
struct VersionSet {
    std::string name;
    std::string sha256;
    std::uint64_t size = 0;
};
constexpr auto describe(json::Tag<VersionSet>) {
    return json::record("VersionSet", json::required("name", &VersionSet::name),
                        json::required("sha256", &VersionSet::sha256), json::required("size", &VersionSet::size));
}

/// A record rather than a `json::Value`, so that a large project's manifest is written out as it stands instead of
/// being built again as a tree first. What is none is left out.
struct NewVersion {
    std::string kind;
    engine::Manifest manifest;
    VersionSet set;
    std::optional<json::Value> parent_id;  ///< Null for a project's first version.
    std::optional<json::Value> second_parent_id;
    std::optional<std::string> summary;
    std::optional<json::Value> changes;
    std::optional<std::string> note;
    std::optional<std::string> review_id;
};
constexpr auto describe(json::Tag<NewVersion>) {
    return json::record("NewVersion",                                                            //
                        json::required("kind", &NewVersion::kind),                               //
                        json::required("manifest", &NewVersion::manifest),                       //
                        json::required("set", &NewVersion::set),                                 //
                        json::optional("parentId", &NewVersion::parent_id).omitted_when_none(),  //
                        json::optional("secondParentId", &NewVersion::second_parent_id).omitted_when_none(),
                        json::optional("summary", &NewVersion::summary).omitted_when_none(),  //
                        json::optional("changes", &NewVersion::changes).omitted_when_none(),  //
                        json::optional("note", &NewVersion::note).omitted_when_none(),        //
                        json::optional("reviewId", &NewVersion::review_id).omitted_when_none());
}

/// What every version has. On the service the set goes by `set_name`, whatever its file is called here.
[[nodiscard]] NewVersion version_body(VersionKind kind, engine::Manifest manifest, const std::string& set_name);

/// Adds what every version but a project's first has: where it comes from, and what it changes.
void add_history(NewVersion& body, std::string_view parent_id, const std::optional<std::string>& second_parent_id,
                 const engine::EngineDiff& changes);

/// Posts a new version. Its body is written to a temporary file first and sent from there, so that a large project's
/// manifest is never held whole as text.
service::ApiResult<service::Created> post_version(Collab& collab, service::ApiClient& client,
                                                  std::string_view project_id, const NewVersion& body);

/// The note of a version or review, cut to the length that the service takes.
[[nodiscard]] std::string note_to_send(std::string_view note);

}  // namespace tessolar::collab
