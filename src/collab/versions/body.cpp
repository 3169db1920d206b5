#include "collab/versions/body.h"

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

json::Value version_body(VersionKind kind, engine::Manifest manifest, const std::string& set_name) {
    manifest.set.path = set_name;
    return json::Object{
        {"kind", name_of(kind)},
        {"manifest", manifest},
        {"set", json::Object{{"name", set_name}, {"sha256", manifest.set.sha256}, {"size", manifest.set.size}}},
    };
}

void add_history(json::Value& body, std::string_view parent_id, const std::optional<std::string>& second_parent_id,
                 const engine::EngineDiff& changes) {
    body.set("parentId", parent_id);
    body.set("secondParentId", second_parent_id);
    body.set("summary", truncate_text(changes.summary, summary_max));
    body.set("changes", changes.diff);
}

std::string note_to_send(std::string_view note) {
    return truncate_text(note, note_max);
}

}  // namespace tessolar::collab
