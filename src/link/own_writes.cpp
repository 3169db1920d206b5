#include "link/own_writes.h"

#include <utility>

#include "json/read.h"
#include "json/record.h"
#include "json/write.h"
#include "os/atomic_write.h"
#include "os/file.h"
#include "os/file_system.h"

namespace tessolar::link {

constexpr auto describe(json::Tag<OwnWrites::Written>) {
    using Written = OwnWrites::Written;
    return json::record("OwnWrite",                                            //
                        json::required("path", &Written::path),                //
                        json::required("modified_ns", &Written::modified_ns),  //
                        json::required("size", &Written::size),                //
                        json::required("writer", &Written::writer),            //
                        json::required("loaded", &Written::loaded));
}

bool OwnWrites::Written::is_loaded(std::uint64_t hellos_so_far) const {
    return loaded || (!earlier_run && hellos_so_far != hellos_before);
}

bool OwnWrites::Written::same_mark(const Written& other) const {
    return modified_ns == other.modified_ns && size == other.size;
}

void OwnWrites::keep_in(const Path& file) {
    file_.set(file);
    const auto text = os::read_file(file);
    if (!text) return;
    auto earlier = json::from_text<json::Map<Written>>(*text);
    if (!earlier) return;

    const auto writes = by_path_key_.lock();
    for (auto& [key, written] : *earlier) {
        written.earlier_run = true;
        writes->try_emplace(key, std::move(written));
    }
}

void OwnWrites::record(const Path& set, std::uint64_t hellos_so_far, std::string writer) {
    auto written = mark_of(set);
    if (!written) return;
    written->writer = std::move(writer);
    written->hellos_before = hellos_so_far;

    const auto writes = by_path_key_.lock();
    writes->insert_or_assign(path_key(set), *std::move(written));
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
    const auto now = mark_of(set);
    const auto written = recorded(set);
    if (!now || !written || written->same_mark(*now)) return std::nullopt;
    if (written->is_loaded(hellos_so_far) || written->writer.empty()) return std::nullopt;
    return written->writer;
}

std::optional<OwnWrites::Written> OwnWrites::unchanged_write(const Path& set) const {
    const auto now = mark_of(set);
    auto written = recorded(set);
    if (!written || !now || !written->same_mark(*now)) return std::nullopt;
    return written;
}

std::optional<OwnWrites::Written> OwnWrites::recorded(const Path& set) const {
    const auto writes = by_path_key_.lock();
    const auto written = writes->find(path_key(set));
    if (written == writes->end()) return std::nullopt;
    return written->second;
}

std::optional<OwnWrites::Written> OwnWrites::mark_of(const Path& set) {
    const auto info = os::file_info(set);
    if (!info) return std::nullopt;
    return Written{.path = to_text(set), .modified_ns = info->modified_ns(), .size = info->size};
}

/// Only costs a wrong guess after a restart when it fails, so a failure is not reported.
void OwnWrites::save(const std::map<std::string, Written>& writes) const {
    const auto file = file_.copy();
    if (file.empty()) return;
    const json::Map<Written> kept(writes.begin(), writes.end());
    if (const auto text = json::file_text(kept)) std::ignore = os::write_json_atomic(file, *text);
}

}  // namespace tessolar::link
