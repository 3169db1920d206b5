/*
 * Turns progress and background failures into events for the web application. Steps and downloads
 * share one event name and the payload that `progress` builds, so a listener tells them apart by
 * `step`; a download adds its bytes.
 */
#include "collab/events.h"

#include <utility>

#include "desktop/collab_error.h"

namespace tessolar::collab {
namespace {

constexpr std::string_view progress_event = "collab://progress";

std::string_view name_of(Step step) {
    switch (step) {
        case Step::upload: return "upload";
        case Step::packing: return "packing";
        case Step::merging: return "merging";
        case Step::saving: return "saving";
        case Step::opening: return "opening";
    }
    // A step added to the enum needs its case above, as reaching this line is undefined behaviour
    // rather than an error.
    std::unreachable();
}

json::Value progress(std::string_view project_id, std::string_view step, std::uint64_t done, std::uint64_t total) {
    return json::Object{{"projectId", project_id}, {"step", step}, {"done", done}, {"total", total}};
}

}  // namespace

void emit_progress(Collab& collab, std::string_view project_id, Step step, std::uint64_t done, std::uint64_t total) {
    collab.events.emit(progress_event, progress(project_id, name_of(step), done, total));
}

void emit_download_progress(Collab& collab, std::string_view project_id, const DownloadProgress& so_far) {
    // The shared counts are of files here: 3 of 10 files gives `done` 3 and `total` 10, whatever
    // their sizes.
    auto payload = progress(project_id, "download", so_far.files_done, so_far.files_total);
    payload.set("bytesDone", so_far.bytes_done);
    payload.set("bytesTotal", so_far.bytes_total);
    collab.events.emit(progress_event, payload);
}

void emit_collab_error(Collab& collab, std::optional<std::string_view> project_id, std::string_view code,
                       std::string_view message) {
    desktop::emit_collab_error(collab.events, project_id, code, message);
}

}  // namespace tessolar::collab
