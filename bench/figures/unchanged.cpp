// Milliseconds to find that a version's 10,000 files are in place, reading the hash cache included, against
// `find -printf '%s %T@'`.

#include <algorithm>

#include "collab/project/names.h"
#include "collab/transfer/sync.h"
#include "os/file.h"
#include "os/file_system.h"
#include "transfer/computer.h"
#include "transfer/workspace.h"

namespace tessolar::bench {
namespace {

constexpr std::size_t file_count = 10'000;

/// Changes a file behind the cache's back. Reading it would now lead to a download, which fails for want of an address.
Result<> spoil_unnoticed(const collab::UploadFile& file) {
    TRY_ASSIGN(const auto before, plainly(os::file_info(file.path)));
    TRY(plainly(os::write_file(file.path, std::string(file.size, 'x'))));
    return plainly(os::set_modified(file.path, before.modified));
}

Result<> list_with_find(const Path& folder) {
    TRY_ASSIGN(const auto lines, run_tool("find", {to_text(folder), "-printf", "%s %T@\\n"}));
    if (std::cmp_less(std::ranges::count(lines, '\n'), file_count)) return fail("find missed files");
    return {};
}

Result<int> measure_unchanged(const Path& folder) {
    const auto project = folder / "Music/Tessolar/Projects/Song";
    TRY_ASSIGN(const auto samples, make_samples(project, file_count, kib));
    std::vector<service::DownloadFile> files;
    for (const auto& sample : samples) {
        files.push_back({.path = collab::rel_set_path(project, sample.path), .sha256 = sample.sha256, .size = kib});
    }

    Computer computer;
    const auto sync = [&] {
        return sync_files_with_cache(computer.collab, "p", project, files, collab::KeepCopy{folder / "kept"});
    };
    TRY(sync());
    for (const auto& sample : samples) TRY(spoil_unnoticed(sample));

    return measure({.name = "unchanged",
                    .at_most = 3.0,
                    .rounds = 21,
                    .ours = [&] { return milliseconds_for(sync); },
                    .reference = [&] { return milliseconds_for([&] { return list_with_find(project); }); }});
}

}  // namespace
}  // namespace tessolar::bench

int main() {
    return tessolar::bench::in_workspace(tessolar::bench::measure_unchanged);
}
