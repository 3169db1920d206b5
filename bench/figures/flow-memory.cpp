// The most memory, in MiB, that this process takes on above what it held just before getting changes or sharing
// them, in a project of 10,000 files against one of 1,000; both flows change the same bytes. Holding a whole project,
// manifest or answer would make the larger project cost more.
//
// Each size is measured in a process of its own, started afresh, so that neither side finds memory that the other
// side's work left behind and fills it without growing.

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <iostream>
#include <string_view>
#include <thread>
#include <vector>

#include "base/format.h"
#include "base/text.h"
#include "flows/band.h"
#include "flows/getting_changes.h"
#include "flows/sharing_changes.h"
#include "os/environment.h"
#include "os/process.h"
#include "transfer/memory.h"

namespace tessolar::bench {
namespace {

constexpr std::string_view files_option = "--files";

/// The MiB that `flow` takes on above what the process held just before. The flow runs on a thread of its own, as the
/// app runs each command: the allocator gives such a thread other room than the process's first thread.
Result<double> rise_of(const std::function<Result<>()>& flow) {
    TRY(forget_peak());
    TRY_ASSIGN(const auto before, resident_mib());
    Result<> outcome;
    std::thread([&] { outcome = flow(); }).join();
    TRY(outcome);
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
    TRY(getting.check());
    TRY(sharing.prepare());
    TRY_ASSIGN(const auto sharing_rise, rise_of([&] { return sharing.share(); }));
    TRY(sharing.check());
    std::cerr << formatted("flow-memory: with {} files, getting changes took on {:.1f} MiB and sharing {:.1f} MiB\n",
                           size.files, getting_rise, sharing_rise);
    return std::max(getting_rise, sharing_rise);
}

/// The same, measured by this program run again for that size alone.
Result<double> rise_in_own_process(ProjectSize size) {
    TRY_ASSIGN(auto program, plainly(os::program_path()));
    TRY_ASSIGN(const auto run,
               plainly(os::run({.program = std::move(program),
                                .arguments = {std::string(files_option), std::to_string(size.files)}})));
    std::cerr << run.errors;
    if (run.exit_code != 0) return fail("the flows with {} files could not be measured", size.files);
    const auto text = trim(run.output, " \n");
    double rise = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), rise).ec != std::errc{}) {
        return fail("the flows with {} files gave no figure", size.files);
    }
    return rise;
}

Result<int> measure_flow_memory(const Path& /*folder*/) {
    return measure({.name = "flow-memory",
                    .at_most = 1.1,
                    // Where the allocator and the threads happen to place things moves a single run by up to a MiB,
                    // both ways: the median of five stays where the code puts it.
                    .rounds = 5,
                    .warms_up = false,
                    .ours = [] { return rise_in_own_process(many_files_project); },
                    .reference = [] { return rise_in_own_process(large_project); }});
}

/// Run for one size, the program prints that size's rise alone.
Result<int> measure_one_size(const Path& folder, std::string_view files) {
    constexpr std::array sizes{many_files_project, large_project};
    const auto size = std::ranges::find(sizes, parse_number<std::size_t>(files), &ProjectSize::files);
    if (size == sizes.end()) return fail("there is no project of {} files", files);
    TRY_ASSIGN(const auto rise, rise_in(folder, *size));
    std::cout << formatted("{}\n", rise);
    return EXIT_SUCCESS;
}

}  // namespace
}  // namespace tessolar::bench

int main(int argc, char** argv) {
    using namespace tessolar::bench;
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    if (arguments.size() == 2 && arguments[0] == files_option) {
        return in_workspace([&](const tessolar::Path& folder) { return measure_one_size(folder, arguments[1]); });
    }
    return in_workspace(measure_flow_memory);
}
