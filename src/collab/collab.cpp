#include "collab/collab.h"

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

void wake_drafts(Collab& collab) {
    collab.drafts_wake.raise();
}

}  // namespace tessolar::collab
