#pragma once

#include <vector>

#include "engine/manifest.h"
#include "service/answers.h"

/// Which contents the files of an accepted review have. The preview is packed in the listener's folder, where a file
/// may be older than main's or the review's, or changed and not shared. Such a file must not get into main.
namespace tessolar::collab {

/// The files of both sides. Where the two differ, the draft's counts only if main has not changed that file itself.
[[nodiscard]] std::vector<engine::FileEntry> combined_files(const service::Download& base,
                                                            const service::Download& head,
                                                            const service::Download& draft);

/// Gives each of the manifest's files that `combined` lists the content that it has there.
Result<void> use_combined_files(engine::Manifest& manifest, const std::vector<engine::FileEntry>& combined);

}  // namespace tessolar::collab
