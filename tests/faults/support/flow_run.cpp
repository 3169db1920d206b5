#include "faults/support/flow_run.h"

#include <chrono>

#include "base/format.h"
#include "base/path.h"
#include "base/support/locations.h"
#include "base/support/results.h"
#include "json/read.h"
#include "json/write.h"
#include "os/environment.h"
#include "os/process.h"

namespace tessolar::test {
namespace {

/// A preload that comes before the sanitizer's runtime would otherwise stop the program as it starts.
os::Variable sanitizer_options() {
    const auto options = os::environment_variable("ASAN_OPTIONS").value_or("");
    return {"ASAN_OPTIONS", options.empty() ? "verify_asan_link_order=0" : options + ":verify_asan_link_order=0"};
}

std::vector<os::Variable> preloading(const Path& root, const FaultAt& fault) {
    return {{"LD_PRELOAD", to_text(built_program("tessolar-faults").replace_extension(".so"))},
            {"TESSOLAR_FAULTS_ROOT", to_text(root)},
            {"TESSOLAR_FAULTS_AT", std::to_string(fault.call)},
            {"TESSOLAR_FAULTS_MODE", fault.hit == Hit::kill ? "kill" : "full"},
            sanitizer_options()};
}

std::vector<std::string> arguments_for(const Computer& computer, const std::vector<std::string>& flow) {
    const auto now =
        std::chrono::duration_cast<std::chrono::milliseconds>(computer.world.clock.now().time_since_epoch());
    std::vector<std::string> arguments{to_text(computer.home.path()), computer.world.service.origin(),
                                       computer.device.account.email, computer.device.token,
                                       computer.device.account.name,  std::to_string(now.count())};
    arguments.insert(arguments.end(), flow.begin(), flow.end());
    return arguments;
}

}  // namespace

std::string FlowRun::told() const {
    return formatted("exit code {}\n{}\n{}", exit_code, json::compact(line), errors);
}

FlowRun run_flow(const Computer& computer, const std::vector<std::string>& flow, std::optional<FaultAt> fault) {
    // As after a restart, the program's stamps come after all that were made before it.
    computer.world.clock.advance(std::chrono::minutes(1));
    os::Command command{.program = built_program("tessolar-faults-flow"), .arguments = arguments_for(computer, flow)};
    if (fault) command.environment = preloading(computer.home.path(), *fault);
    auto finished = must(os::run(std::move(command)));
    FlowRun run{.exit_code = finished.exit_code, .errors = std::move(finished.errors)};
    if (!finished.output.empty()) run.line = must(json::parse(finished.output));
    return run;
}

}  // namespace tessolar::test
