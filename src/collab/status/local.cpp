#include "collab/status/local.h"

#include <optional>
#include <string>

#include "collab/drafts/queue.h"
#include "collab/project/layout.h"
#include "collab/project/list.h"
#include "collab/share/carried_list.h"
#include "os/file_system.h"

namespace tessolar::collab {
namespace {

std::optional<std::string> last_backup(const Path& folder) {
    const auto note = os::file_info(layout::last_pack_file(folder));
    if (!note) return std::nullopt;
    return format_utc_timestamp(note->modified);
}

/// The devices whose data on the service is newer than in this computer's set.
json::Array devices_with_newer_data(const Path& folder) {
    json::Array devices;
    // Only shown, so a list that cannot be read just now shows no devices until it can.
    for (const auto& carried : read_carried_list(folder).value_or(json::Array{})) {
        devices.emplace_back(json::Object{{"track", carried["track"]}, {"device", carried["device"]}});
    }
    return devices;
}

}  // namespace

json::Value local_status(Collab& collab, std::string_view project_id) {
    const auto project = load_project(collab, project_id);
    if (!project) return nullptr;

    const auto queue = read_queue(project->folder);
    return json::Object{
        {"folder", to_text(project->folder)},
        {"state", project->state},
        {"waiting", queue.items.size()},
        {"stopped", queue.stopped},
        {"lastBackup", last_backup(project->folder)},
        {"newer", devices_with_newer_data(project->folder)},
    };
}

}  // namespace tessolar::collab
