// The most memory, in MiB, that this process has held once it has sent and fetched a file of 2 GiB, against a budget.

#include "collab/transfer/download.h"
#include "transfer/computer.h"
#include "transfer/memory.h"
#include "transfer/storage.h"
#include "transfer/workspace.h"

namespace tessolar::bench {
namespace {

constexpr std::uint64_t file_size = 2048 * mib;
constexpr double budget_mib = 32;

Result<int> measure_memory(const Path& folder) {
    TRY_ASSIGN(const auto storage, Storage::start(folder));
    TRY_ASSIGN(const auto files, make_samples(folder / "project", 1, file_size));
    TRY(storage.ask_for(files));
    Computer computer(storage.origin());

    const auto there_and_back = [&]() -> Result<double> {
        const auto& file = files.front();
        TRY(upload_blobs(computer.collab, computer.client, "p", files));
        TRY(download_files(computer.collab, storage.upload_url(file), folder / "fetched", file.sha256));
        return peak_resident_mib();
    };
    return measure({.name = "transfer-memory",
                    .at_most = 1.0,
                    .rounds = 1,
                    .warms_up = false,
                    .ours = there_and_back,
                    .reference = [] { return budget_mib; }});
}

}  // namespace
}  // namespace tessolar::bench

int main() {
    return tessolar::bench::in_workspace(tessolar::bench::measure_memory);
}
