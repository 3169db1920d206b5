/*
 * Compares the client's download of a file list with curl's, both from the same local server into
 * the same project folder. The download alone is timed; then its files are checked and the folder
 * is renamed, so that the next run starts from nothing.
 */
#include "transfer/download.h"

#include "collab/project/names.h"
#include "collab/transfer/sync.h"
#include "os/atomic_write.h"
#include "transfer/computer.h"
#include "transfer/storage.h"
#include "transfer/workspace.h"

namespace tessolar::bench {

int measure_download(Figure figure, std::size_t count, std::uint64_t size) {
    return in_workspace([&](const Path& folder) -> Result<int> {
        TRY_ASSIGN(const auto storage, Storage::start(folder));
        TRY_ASSIGN(const auto samples, make_samples(storage.files_folder(), count, size));
        Computer computer;
        const auto project = folder / "project";

        std::vector<service::DownloadFile> files;
        std::string curl_list;
        for (const auto& sample : samples) {
            // The path is relative to the served folder, so a file has the same place below
            // `project` as it has there.
            const auto& file = files.emplace_back(collab::rel_set_path(storage.files_folder(), sample.path),
                                                  sample.sha256, size, storage.download_url(sample.path));
            curl_list += formatted("url = \"{}\"\noutput = \"{}\"\n", file.url, project / file.path);
        }
        TRY(os::write_json_atomic(folder / "curl-list", curl_list));

        const auto timed = [&](const std::function<Result<>()>& download) -> Result<double> {
            TRY_ASSIGN(const auto time, milliseconds_for(download));
            // A run that left out a file or got its size wrong fails here and gives no time.
            for (const auto& file : files) TRY(check_and_empty(project / file.path, size));
            TRY(set_aside(project));
            return time;
        };
        // Both runs hold locals by reference, so they may be called only while this function is
        // active, as `measure` does.
        figure.ours = [&] {
            return timed([&] { return sync_files_with_cache(computer.collab, "p", project, files, std::nullopt); });
        };
        figure.reference = [&] {
            return timed([&]() -> Result<> {
                TRY(run_tool("curl", {"--silent", "--fail", "--noproxy", "*", "--create-dirs", "--parallel",
                                      "--parallel-max", "6", "--config", to_text(folder / "curl-list")}));
                // Flushing belongs to the timed work, since the client's side flushes too.
                TRY(run_tool("sync"));
                return {};
            });
        };
        return measure(figure);
    });
}

}  // namespace tessolar::bench
