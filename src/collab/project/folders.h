#pragma once

#include <optional>
#include <string_view>

#include "base/result.h"
#include "collab/collab.h"
#include "os/temporary.h"

/// Where projects live on this computer, and making a folder one of them.
namespace tessolar::collab {

// These four only compute; nothing is created.
[[nodiscard]] Path projects_root(const os::Places& places);
[[nodiscard]] Path read_only_root(const os::Places& places);
[[nodiscard]] Path projects_list_path(const os::Places& places);
[[nodiscard]] Path collab_tmp_dir(const os::Places& places);

/// Creates a project folder with its hidden state folder, as a Live project.
Result<> make_project_dirs(const os::Places& places, const Path& folder);

/// The same under a free name made from the project's. The folder is removed again unless the caller keeps it.
Result<os::Temporary> new_project_folder(const os::Places& places, const Path& root, std::string_view project_name);

/// Makes the folder a Live project. Its icon is a convenience, added when Live is installed, and never a failure.
Result<> ensure_project_info(const os::Places& places, const Path& folder);

/// Hides a file or folder from the user, if the system lets us.
void hide_file(const Path& path);

/// Makes the set's folder a Live project and hands the set to Live. Does not wait for Live to load it.
Result<> open_set_in_live(Collab& collab, std::optional<std::string_view> project_id, const Path& set);

/// The same for a set that this program has just written, so that Live's report of it is not taken for a save.
Result<> open_written_set(Collab& collab, std::string_view project_id, const Path& set);

}  // namespace tessolar::collab
