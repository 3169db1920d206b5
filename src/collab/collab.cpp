/*
 * Gives a collaboration flow what it needs to begin: the project's mutex, a service client and
 * names that sort by age.
 */
#include "collab/collab.h"

#include "collab/project/layout.h"
#include "os/file_system.h"

namespace tessolar::collab {

std::unique_lock<std::mutex> project_lock(Collab& collab, std::string_view project_id) {
    // Entries are never removed, so the mutex stays where it is after the map's own lock is released.
    std::mutex& lock = (*collab.project_locks.lock())[std::string(project_id)];
    return std::unique_lock(lock);
}

Result<service::ApiClient> api_client(const Collab& collab) {
    return service::api_client(collab.service);
}

std::string next_stamp(Collab& collab) {
    return collab.stamps.next_stamp();
}

std::string next_stamp(Collab& collab, const Path& project_folder) {
    std::string newest;
    // A folder that cannot be listed leaves `newest` empty, and the stamp is then made without
    // regard to names there.
    if (const auto files = os::list_folder(layout::before_merge_dir(project_folder))) {
        for (const auto& file : *files) {
            // Only the start of a name counts, so files sharing one stamp compare equal and leave
            // `newest` alone.
            const auto stamp = std::string_view(file.name).substr(0, stamp_length);
            if (is_stamp(stamp) && stamp > newest) newest = stamp;
        }
    }
    return collab.stamps.next_stamp_after(newest);
}

void wake_drafts(Collab& collab) {
    collab.drafts_wake.raise();
}

}  // namespace tessolar::collab
