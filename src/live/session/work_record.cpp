/*
 * Keeps one note in the project's folder about its last live work, and judges by it whether a set
 * came out of that work. Saves during a live session write the fingerprint, the end of the session
 * adds the time, and a note that was left without an end gets one later. Each write replaces the
 * whole note, so whatever should survive has to be carried over. `since` tells which session a
 * note belongs to.
 */
#include "live/session/work_record.h"

#include <algorithm>

#include "base/stamps.h"
#include "collab/project/layout.h"
#include "collab/project/record_file.h"
#include "engine/answers.h"
#include "os/file_system.h"

namespace tessolar::live {
namespace {

void write_live_work(const Path& folder, const LiveWork& work) {
    collab::write_hint(collab::layout::live_work_file(folder), work);
}

}  // namespace

std::optional<LiveWork> read_live_work(const Path& folder) {
    return collab::read_hint<std::optional<LiveWork>>(collab::layout::live_work_file(folder)).value_or(std::nullopt);
}

void note_live_work_save(CurrentSession& current, const Path& folder, std::string_view project_id,
                         std::string_view fingerprint) {
    // Held while writing, or a session that ends just now would be left on record as going on.
    const auto change = current.change();
    const auto session = change.session();
    if (!session || !session->belongs_to(project_id) || !session->is_live()) return;
    write_live_work(folder, {.fp = std::string(fingerprint), .since = session->since, .alone = session->is_alone()});
}

void note_live_work_end(const LiveSession& session, std::string ended) {
    const Path folder = session.set_path.parent_path();
    const auto earlier = read_live_work(folder);
    // The fingerprint is carried over only from a note with the same `since`. Otherwise the last
    // save of an earlier session would pass for the work of this one.
    write_live_work(folder, {
                                .fp = earlier && earlier->since == session.since ? earlier->fp : "",
                                .since = session.since,
                                .ended = std::move(ended),
                                .alone = session.is_alone(),
                            });
}

void close_unended_live_work(const Path& folder) {
    auto work = read_live_work(folder);
    if (!work || work->ended) return;
    const auto noted = os::file_info(collab::layout::live_work_file(folder));
    const auto last_noted = noted ? format_utc_timestamp(noted->modified) : work->since;
    // The file's time stands in for the end, but never one before the start, which would leave a
    // span that no moment lies in. With a start at 10:00, a note written at 10:45 gives 10:45, and
    // one dated 09:50 gives 10:00.
    work->ended = std::max(work->since, last_noted);
    write_live_work(folder, *work);
}

// Compares as text, so the times must share a format that sorts by time. Both ends count, and work
// without an end matches nothing.
bool happened_during(const LiveWork& work, std::string_view moment) {
    return work.ended && work.since <= moment && moment <= *work.ended;
}

// The time is asked only when the fingerprint does not match. A set whose file cannot be looked at
// then counts as not from this work.
bool comes_from(const LiveWork& work, const Path& set, const std::optional<std::string>& fingerprint) {
    if (engine::same_work(work.fp, fingerprint)) return true;
    const auto file = os::file_info(set);
    return file && happened_during(work, format_utc_timestamp(file->modified));
}

}  // namespace tessolar::live
