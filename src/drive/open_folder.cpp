/*
 * Opens a folder of the mounted drive through the desktop's opener.
 */
#include "drive/open_folder.h"

#include "base/path.h"

namespace tessolar::drive {

Result<> open_drive_folder(const MountState& state, const settings::Store& settings, desktop::Opener& opener,
                           std::string_view sub_folder) {
    if (!state.is_mounted()) return {};
    // The backslash stays even without a sub-folder: "P:\" is the top of the drive, "P:" its
    // current folder.
    const auto folder = to_path(formatted("{}\\{}", settings.mount_location(), sub_folder));
    if (!opener.open_path(folder)) return fail("Could not open the folder.");
    return {};
}

}  // namespace tessolar::drive
