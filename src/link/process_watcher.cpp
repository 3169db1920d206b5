/*
 * Checks the running programs at intervals and keeps in the status since when Live has run without
 * its script. From that the web application is told when Live begins or ceases to count as
 * starting.
 */
#include "link/process_watcher.h"

#include <algorithm>
#include <utility>

#include "base/text.h"

namespace tessolar::link {
namespace {

constexpr Duration live_watch_interval = 3s;

void track_live_process(LiveLink& link, bool found) {
    const auto status = link.status.lock();
    // Looks at `connected` again under the lock, as the script may have said hello while the
    // programs were being listed.
    if (status->connected || !found) {
        // Kept from the first sighting on, so that the start window is not renewed with every
        // round.
        status->live_seen_since.reset();
    } else if (!status->live_seen_since) {
        status->live_seen_since = link.clock.steady_now();
    }
}

}  // namespace

bool is_live_exe_name(std::string_view name) {
    const auto lower = to_ascii_lower(name);
    return lower.starts_with("ableton live") && lower.ends_with(".exe");
}

void watch_live_process(LiveLink& link, const ProgramList& running_programs) {
    bool was_starting = false;
    run_steps(link.clock, [&] {
        // The programs are not listed at all while a script is connected.
        track_live_process(link, !is_connected(link) && std::ranges::any_of(running_programs(), is_live_exe_name));

        const bool starting = live_status(link).starting;
        if (starting != std::exchange(was_starting, starting)) emit_live_status(link);
        return live_watch_interval;
    });
}

}  // namespace tessolar::link
