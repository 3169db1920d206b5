#include "collab/versions/body.h"

#include <utility>

#include "base/unicode.h"

namespace tessolar::collab {
namespace {

constexpr std::size_t note_max = 500;
constexpr std::size_t summary_max = 2000;

std::string_view name_of(VersionKind kind) {
    if (kind == VersionKind::main) return "main";
    return kind == VersionKind::kept ? "kept" : "draft";
}

}  // namespace

NewVersion version_body(VersionKind kind, engine::Manifest manifest, const std::string& set_name) {
    manifest.set.path = set_name;
    VersionSet set{.name = set_name, .sha256 = manifest.set.sha256, .size = manifest.set.size};
    return {.kind = std::string(name_of(kind)), .manifest = std::move(manifest), .set = std::move(set)};
}

void add_history(NewVersion& body, std::string_view parent_id, const std::optional<std::string>& second_parent_id,
                 const engine::EngineDiff& changes) {
    body.parent_id = parent_id;
    body.second_parent_id = second_parent_id ? json::Value(*second_parent_id) : json::Value(nullptr);
    body.summary = truncate_text(changes.summary, summary_max);
    body.changes = changes.diff;
}

std::string note_to_send(std::string_view note) {
    return truncate_text(note, note_max);
}

}  // namespace tessolar::collab
