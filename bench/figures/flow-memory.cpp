// The most memory, in MiB, that this process takes on above what it held just before getting changes or sharing
// them, in a project of 10,000 files against one of 1,000; both flows change the same bytes. Holding a whole project,
// manifest or answer would make the larger project cost more.

#include <algorithm>
#include <iostream>

#include "base/format.h"
#include "flows/band.h"
#include "flows/getting_changes.h"
#include "flows/sharing_changes.h"
#include "transfer/memory.h"

namespace tessolar::bench {
namespace {

/// The MiB that `flow` takes on above what the process held just before.
Result<double> rise_of(const std::function<Result<>()>& flow) {
    TRY(forget_peak());
    TRY_ASSIGN(const auto before, resident_mib());
    TRY(flow());
    TRY_ASSIGN(const auto peak, peak_resident_mib());
    return peak - before;
}

/// The larger rise of the two flows in a project of this size.
Result<double> rise_in(const Path& folder, ProjectSize size) {
    TRY_ASSIGN(const auto band, Band::form(folder, size));
    GettingChanges getting(*band, folder / "least");
    SharingChanges sharing(*band, folder / "least");

    TRY(getting.prepare());
    TRY_ASSIGN(const auto getting_rise, rise_of([&] { return getting.take(); }));
    TRY(sharing.prepare());
    TRY_ASSIGN(const auto sharing_rise, rise_of([&] { return sharing.share(); }));
    std::cerr << formatted("flow-memory: with {} files, getting changes took on {:.1f} MiB and sharing {:.1f} MiB\n",
                           size.files, getting_rise, sharing_rise);
    return std::max(getting_rise, sharing_rise);
}

Result<int> measure_flow_memory(const Path& folder) {
    return measure({.name = "flow-memory",
                    .at_most = 1.1,
                    .rounds = 1,
                    .warms_up = false,
                    .ours = [&] { return rise_in(folder / "many", many_files_project); },
                    .reference = [&] { return rise_in(folder / "fewer", large_project); }});
}

}  // namespace
}  // namespace tessolar::bench

int main() {
    return tessolar::bench::in_workspace(tessolar::bench::measure_flow_memory);
}
