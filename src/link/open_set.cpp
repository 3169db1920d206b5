/*
 * Opens a set through the system and leaves a thread behind that waits for Live's hello for it.
 * The caller learns at once whether the opening failed; a set that is not loaded in time is
 * reported later as an event.
 */
#include "link/open_set.h"

#include "desktop/collab_error.h"
#include "link/requests.h"

namespace tessolar::link {
namespace {

void confirm_opened_in_live(LiveLink& link, const std::optional<std::string>& project_id, const Path& set,
                            std::uint64_t hello_count) {
    // The wait also ends without success when the thread is to stop, which is no reason for an
    // error.
    if (wait_for_set_loaded(link, set, hello_count) || stop_requested()) return;
    desktop::emit_collab_error(link.events, project_id, "open_in_live",
                               formatted("Open {} in Live to continue.", set.filename()));
}

}  // namespace

Result<> launch_set_in_live(LiveLink& link, std::optional<std::string_view> project_id, const Path& set) {
    // Read before opening, so that even a very quick hello counts as new: with 3 hellos so far,
    // the 4th or a later one confirms the set.
    const auto hello_count = link_hello_count(link);
    if (!link.opener.open_path(set)) return fail("Could not open {} in Live.", set);

    link.threads.spawn("open in Live", [&link, project = std::optional<std::string>(project_id), set, hello_count] {
        confirm_opened_in_live(link, project, set, hello_count);
    });
    return {};
}

}  // namespace tessolar::link
