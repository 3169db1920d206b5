/*
 * Builds the project that is shared: a text set that lists numbered samples, and the sample files
 * beside it. Paths, set text and the list of changing samples all derive from the same numbers.
 * The first `changed_files` numbers have a size of their own, and a change rewrites just those and
 * appends a track to the set.
 */
#include "flows/project.h"

#include "collab/project/names.h"
#include "os/atomic_write.h"
#include "os/file.h"
#include "os/file_system.h"

namespace tessolar::bench {
namespace {

constexpr std::size_t samples_per_track = 100;

/// Relative to the set's folder, in the set's own spelling.
std::string sample_path(std::size_t number) {
    return formatted("Samples/Session-{}/Take-{}.wav", number / samples_per_track, number);
}

/// The set lists every sample, a hundred to a track, so that its size grows with the project.
std::string set_text(std::size_t samples) {
    std::string text = "Live 12.1.5\ntempo 120\n";
    for (std::size_t number = 0; number < samples; ++number) {
        if (number % samples_per_track == 0) text += formatted("\ntrack Session {}\n", number / samples_per_track);
        text += formatted("  file {}\n", sample_path(number));
    }
    return text;
}

}  // namespace

std::vector<std::string> changing_samples() {
    std::vector<std::string> samples;
    for (std::size_t number = 0; number < changed_files; ++number) samples.push_back(sample_path(number));
    return samples;
}

Result<Path> make_set_with_samples(const Path& folder, ProjectSize size) {
    // One file is the set itself. For 1,000 files and 1024 MiB that leaves 999 samples: 20 of 2.5
    // MiB, and 979 of 1,043,220 bytes each, the remainder dropped. `size.files` has to be above
    // `changed_files` + 1, or the divisor is zero or wraps.
    const auto samples = size.files - 1;
    const auto others_size = (size.bytes - changed_bytes) / (samples - changed_files);
    for (std::size_t number = 0; number < samples; ++number) {
        const auto sample_size = number < changed_files ? changed_bytes / changed_files : others_size;
        TRY(make_sample(collab::join_rel(folder, sample_path(number)), sample_size));
    }
    const auto set = folder / set_name;
    TRY(os::write_json_atomic(set, set_text(samples)));
    TRY(run_tool("sync"));
    return set;
}

Result<std::vector<collab::UploadFile>> change_samples(const Path& set) {
    std::vector<collab::UploadFile> changed;
    for (const auto& sample : changing_samples()) {
        const auto path = collab::join_rel(set.parent_path(), sample);
        // The size comes from the disk, so that a round changes contents without resizing a
        // sample.
        TRY_ASSIGN(const auto info, plainly(os::file_info(path)));
        TRY_ASSIGN(changed.emplace_back(), make_sample(path, info.size));
    }
    return changed;
}

Result<> add_track(const Path& set, std::string_view name) {
    // Appends to what is saved, so tracks from earlier calls stay.
    TRY_ASSIGN(const auto text, plainly(os::read_file(set)));
    return os::write_json_atomic(set, formatted("{}\ntrack {}\n  clip {}\n", text, name, name));
}

}  // namespace tessolar::bench
