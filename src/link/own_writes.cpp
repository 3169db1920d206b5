/*
 * Remembers the size and modification time of each set that we wrote, by path key, and judges
 * later from the file and from Live's hellos what has become of it. `record` adds a write,
 * `note_hello` marks writes as loaded, and the queries compare the file with its mark. Once
 * `keep_in` has named a file, each change to the record is written there as well.
 */
#include "link/own_writes.h"

#include <utility>

#include "base/diagnostics.h"
#include "json/read.h"
#include "json/record.h"
#include "json/write.h"
#include "os/atomic_write.h"
#include "os/record_file.h"

namespace tessolar::link {
namespace {

/// One write as `own-writes.json` keeps it, by path key.
struct KeptWrite {
    std::string path;
    std::uint64_t modified_ns = 0;
    std::uint64_t size = 0;
    std::string writer;
    bool loaded = false;
};
constexpr auto describe(json::Tag<KeptWrite>) {
    return json::record("OwnWrite",                                              //
                        json::required("path", &KeptWrite::path),                //
                        json::required("modified_ns", &KeptWrite::modified_ns),  //
                        json::required("size", &KeptWrite::size),                //
                        json::required("writer", &KeptWrite::writer),            //
                        json::required("loaded", &KeptWrite::loaded));
}

using KeptWrites = json::Map<KeptWrite>;

KeptWrite kept_form(const OwnWrites::Written& written) {
    return {.path = written.path,
            .modified_ns = written.mark.modified_ns,
            .size = written.mark.size,
            .writer = written.writer,
            .loaded = written.loaded};
}

// The hello count of the earlier run is not kept, so `earlier_run` bars the comparison with it.
OwnWrites::Written from_earlier_run(KeptWrite kept) {
    return {.path = std::move(kept.path),
            .mark = {.size = kept.size, .modified_ns = kept.modified_ns},
            .writer = std::move(kept.writer),
            .loaded = kept.loaded,
            .earlier_run = true};
}

}  // namespace

// A write made after hello 3 is loaded once the count is 4, and not while it is still 3. The count
// starts at 0 in each run, so for a write from an earlier run only the kept flag tells.
bool OwnWrites::Written::is_loaded(std::uint64_t hellos_so_far) const {
    return loaded || (!earlier_run && hellos_so_far != hellos_before);
}

void OwnWrites::keep_in(const Path& file) {
    auto earlier = os::record_to_replace(file, os::find_record<KeptWrites>(file, [](std::string_view text) {
                                             return json::from_text<KeptWrites>(text);
                                         }));
    // Without a file set, `save` does nothing, which leaves the unread record on disk untouched
    // for this run.
    if (!earlier) {
        diagnose("[live] our own writes from before are not known, and are kept as they are: {}", earlier.error());
        return;
    }
    // Set even when there is nothing to take in, so that the next write starts the record.
    file_.set(file);
    if (!*earlier) return;

    const auto writes = by_path_key_.lock();
    // A write already recorded in this run is newer than the kept one and stays.
    for (auto& [key, kept] : **earlier) writes->try_emplace(key, from_earlier_run(std::move(kept)));
}

void OwnWrites::record(const Path& set, std::uint64_t hellos_so_far, std::string writer) {
    const auto mark = os::file_mark(set);
    if (!mark) return;
    const auto writes = by_path_key_.lock();
    // Replaces an earlier write of the same set and starts again as not loaded, since Live has yet
    // to load the new content.
    writes->insert_or_assign(
        path_key(set),
        Written{.path = to_text(set), .mark = *mark, .writer = std::move(writer), .hellos_before = hellos_so_far});
    // Saved under the lock, so that an older state cannot reach the disk after a newer one.
    save(*writes);
}

void OwnWrites::note_hello(std::uint64_t hellos_so_far) {
    const auto writes = by_path_key_.lock();
    bool changed = false;
    for (auto& [key, written] : *writes) {
        if (written.loaded || !written.is_loaded(hellos_so_far)) continue;
        written.loaded = changed = true;
    }
    if (changed) save(*writes);
}

bool OwnWrites::holds(const Path& set) const {
    return unchanged_write(set).has_value();
}

bool OwnWrites::awaits_loading(const Path& set, std::uint64_t hellos_so_far) const {
    const auto written = unchanged_write(set);
    return written && !written->is_loaded(hellos_so_far);
}

std::optional<std::string> OwnWrites::written_over(const Path& set, std::uint64_t hellos_so_far) const {
    const auto written = recorded(set);
    if (!written || os::still_as_marked(set, written->mark)) return std::nullopt;
    // Suppose we wrote the set after hello 2 and named a writer. If the file changes while the
    // count is still 2, Live saved its old set over ours and the writer is returned. At count 3
    // Live had loaded ours, so the change is an ordinary save and gives none.
    if (written->is_loaded(hellos_so_far) || written->writer.empty()) return std::nullopt;
    return written->writer;
}

std::optional<OwnWrites::Written> OwnWrites::unchanged_write(const Path& set) const {
    auto written = recorded(set);
    if (!written || !os::still_as_marked(set, written->mark)) return std::nullopt;
    return written;
}

// Returns a copy, so that the lock is free again before the callers look at the file on disk.
std::optional<OwnWrites::Written> OwnWrites::recorded(const Path& set) const {
    const auto writes = by_path_key_.lock();
    const auto written = writes->find(path_key(set));
    if (written == writes->end()) return std::nullopt;
    return written->second;
}

/// Only costs a wrong guess after a restart when it fails, so a failure is not reported.
void OwnWrites::save(const std::map<std::string, Written>& writes) const {
    // Takes the lock of `file_` inside that of `by_path_key_`. `keep_in` is done with the first
    // before it takes the second, and that order must stay, or the two could block each other.
    const auto file = file_.copy();
    if (file.empty()) return;
    KeptWrites kept;
    for (const auto& [key, written] : writes) kept.emplace(key, kept_form(written));
    if (const auto text = json::file_text(kept)) std::ignore = os::write_json_atomic(file, *text);
}

}  // namespace tessolar::link
