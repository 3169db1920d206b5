// Milliseconds for getting another member's version of a project of 1,000 files and 1 GiB, which changes 20 files
// of 50 MiB and the set, until the merged set is written and recorded. The reference is the least that the work
// needs: curl fetching the changed contents from the same service and flushing them, a copy of the files that are
// kept, and the engine merging the three sets alone.

#include <functional>

#include "flows/band.h"
#include "flows/getting_changes.h"

namespace tessolar::bench {
namespace {

Result<int> measure_get_changes(const Path& folder) {
    TRY_ASSIGN(const auto band, Band::form(folder, large_project));
    GettingChanges rounds(*band, folder / "least");
    const auto checked = [&](const std::function<Result<>()>& work) -> Result<double> {
        TRY_ASSIGN(const auto milliseconds, milliseconds_for(work));
        TRY(rounds.check());
        return milliseconds;
    };
    const auto ours = [&]() -> Result<double> {
        TRY(rounds.prepare());
        return checked([&] { return rounds.take(); });
    };
    return measure({.name = "get-changes-large", .at_most = 1.3, .ours = ours, .reference = [&] {
                        return checked([&] { return rounds.take_least(); });
                    }});
}

}  // namespace
}  // namespace tessolar::bench

int main() {
    return tessolar::bench::in_workspace(tessolar::bench::measure_get_changes);
}
