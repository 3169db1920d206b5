#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/commands.h"
#include "json/value.h"

/// The request body of a new version, which drafts, shares, reviews and new projects all post.
namespace tessolar::collab {

enum class VersionKind : std::uint8_t {
    main,
    /// Next to main, where it replaces nobody's work.
    kept,
    draft,
};

/// What every version has. On the service the set goes by `set_name`, whatever its file is called here.
[[nodiscard]] json::Value version_body(VersionKind kind, engine::Manifest manifest, const std::string& set_name);

/// Adds what every version but a project's first has: where it comes from, and what it changes.
void add_history(json::Value& body, std::string_view parent_id, const std::optional<std::string>& second_parent_id,
                 const engine::EngineDiff& changes);

/// The note of a version or review, cut to the length that the service takes.
[[nodiscard]] std::string note_to_send(std::string_view note);

}  // namespace tessolar::collab
