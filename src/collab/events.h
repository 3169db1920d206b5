#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "collab/collab.h"

/// What long and background work tells the web application. Any thread may call these.
namespace tessolar::collab {

enum class Step : std::uint8_t { upload, packing, merging, saving, opening };

/// Steps that have no count leave `done` and `total` at 0.
void emit_progress(Collab& collab, std::string_view project_id, Step step, std::uint64_t done = 0,
                   std::uint64_t total = 0);

struct DownloadProgress {
    std::uint64_t files_done = 0;
    std::uint64_t files_total = 0;
    std::uint64_t bytes_done = 0;
    std::uint64_t bytes_total = 0;
};
void emit_download_progress(Collab& collab, std::string_view project_id, const DownloadProgress& so_far);

/// A failure that no command's answer can carry.
void emit_collab_error(Collab& collab, std::optional<std::string_view> project_id, std::string_view code,
                       std::string_view message);

}  // namespace tessolar::collab
