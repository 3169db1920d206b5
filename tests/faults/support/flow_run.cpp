/*
 * Builds the command line and environment for a flow program, starts it as a child process and
 * turns the JSON it prints into a `FlowRun`. `run_flow` waits for the whole run, while
 * `FlowProgram` talks to the child over pipes and can ask it for a second run. Both build their
 * command in `command_for`, which also moves the world's shared clock, so each start changes what
 * later steps see.
 */
#include "faults/support/flow_run.h"

#include <chrono>
#include <tuple>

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
    // Options already set are kept: "detect_leaks=0" becomes
    // "detect_leaks=0:verify_asan_link_order=0".
    return {"ASAN_OPTIONS", options.empty() ? "verify_asan_link_order=0" : options + ":verify_asan_link_order=0"};
}

std::string mode_of(Hit hit) {
    return hit == Hit::kill ? "kill" : hit == Hit::save ? "save" : "full";
}

std::vector<os::Variable> preloading(const Path& root, const FaultAt& fault) {
    return {{"LD_PRELOAD", to_text(built_program("tessolar-faults").replace_extension(".so"))},
            {"TESSOLAR_FAULTS_ROOT", to_text(root)},
            {"TESSOLAR_FAULTS_AT", std::to_string(fault.call)},
            {"TESSOLAR_FAULTS_MODE", mode_of(fault.hit)},
            {"TESSOLAR_FAULTS_SAVE", to_text(fault.save.set) + "\n" + fault.save.bytes},
            sanitizer_options()};
}

std::vector<std::string> arguments_for(const Computer& computer, const std::vector<std::string>& flow,
                                       bool may_go_again) {
    const auto now =
        std::chrono::duration_cast<std::chrono::milliseconds>(computer.world.clock.now().time_since_epoch());
    std::vector<std::string> arguments{to_text(computer.home.path()), computer.world.service.origin(),
                                       computer.device.account.email, computer.device.token,
                                       computer.device.account.name,  std::to_string(now.count())};
    // Goes before the home folder, so the flow's own arguments stay last.
    if (may_go_again) arguments.insert(arguments.begin(), "--again");
    arguments.insert(arguments.end(), flow.begin(), flow.end());
    return arguments;
}

os::Command command_for(const Computer& computer, const std::vector<std::string>& flow, std::optional<FaultAt> fault,
                        bool may_go_again) {
    // As after a restart, the program's stamps come after all that were made before it.
    computer.world.clock.advance(std::chrono::minutes(1));
    // `arguments_for` reads the clock, so the advance has to come first.
    os::Command command{.program = built_program("tessolar-faults-flow"),
                        .arguments = arguments_for(computer, flow, may_go_again)};
    if (fault) command.environment = preloading(computer.home.path(), *fault);
    return command;
}

}  // namespace

std::string FlowRun::told() const {
    return formatted("exit code {}\n{}\n{}", exit_code, json::compact(line), errors);
}

FlowRun run_flow(const Computer& computer, const std::vector<std::string>& flow, std::optional<FaultAt> fault) {
    auto finished = must(os::run(command_for(computer, flow, fault, false)));
    FlowRun run{.exit_code = finished.exit_code, .errors = std::move(finished.errors)};
    // A killed program may print nothing, and the line then stays null.
    if (!finished.output.empty()) run.line = must(json::parse(finished.output));
    return run;
}

// Keeps a reference to the computer, which must outlive this object: `again` may start a new
// program for it.
FlowProgram::FlowProgram(const Computer& computer, std::vector<std::string> flow, FaultAt fault)
    : computer_(computer), flow_(std::move(flow)) {
    auto command = command_for(computer, flow_, fault, fault.hit == Hit::full);
    command.input = command.output = command.errors = os::Stream::pipe;
    child_ = must(os::Child::start(command));
    if (const auto line = must(child_->output().read_line())) first_.line = must(json::parse(*line));
    // No line means the program ended without an answer. Ending it here clears `child_`, which
    // sends `again` to a new process.
    if (first_.line.is_null()) end();
}

FlowProgram::~FlowProgram() {
    if (child_) end();
}

FlowRun FlowProgram::again() {
    if (!child_) return run_flow(computer_, flow_, std::nullopt);
    FlowRun run;
    must(child_->input().write("again\n"));
    if (const auto line = must(child_->output().read_line())) run.line = must(json::parse(*line));
    run.exit_code = end();
    // `end` has just filled these in, so they cover both runs of the process.
    run.errors = first_.errors;
    return run;
}

int FlowProgram::end() {
    if (!child_) return first_.exit_code;
    // A program waiting for "again" sees the end of its input; without this, the reads below could
    // wait forever.
    child_->input().close();
    std::ignore = child_->output().read_to_end();
    first_.errors = child_->errors().read_to_end().value_or("");
    first_.exit_code = child_->wait();
    child_.reset();
    return first_.exit_code;
}

}  // namespace tessolar::test
