// Milliseconds for sharing a project of 1,000 files and 1 GiB after 20 files of 50 MiB and the set changed here,
// until the service holds the version; no draft has gone up before. The reference is `curl -T` of the changed
// contents to the same service, and the engine's commands that sharing runs, alone on the same files.

#include "flows/band.h"
#include "flows/sharing_changes.h"

namespace tessolar::bench {
namespace {

Result<int> measure_share(const Path& folder) {
    TRY_ASSIGN(const auto band, Band::form(folder, large_project));
    SharingChanges rounds(*band, folder / "least");
    const auto ours = [&]() -> Result<double> {
        TRY(rounds.prepare());
        TRY_ASSIGN(const auto milliseconds, milliseconds_for([&] { return rounds.share(); }));
        TRY(rounds.check());
        return milliseconds;
    };
    return measure({.name = "share-large", .at_most = 1.3, .ours = ours, .reference = [&] {
                        return milliseconds_for([&] { return rounds.share_least(); });
                    }});
}

}  // namespace
}  // namespace tessolar::bench

int main() {
    return tessolar::bench::in_workspace(tessolar::bench::measure_share);
}
