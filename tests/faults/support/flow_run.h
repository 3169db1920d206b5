#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "collab/support/computer.h"
#include "json/value.h"
#include "os/process.h"

namespace tessolar::test {

/// What goes wrong at the chosen file-changing call of a flow: the disk is full, the process dies, or Live saves the
/// set just before it.
enum class Hit { full, kill, save };

inline void PrintTo(Hit hit, std::ostream* out) {
    *out << (hit == Hit::full ? "a full disk" : hit == Hit::kill ? "a kill" : "a save by Live");
}

/// What Live saves, and into which set.
struct LiveSave {
    Path set;
    std::string bytes;
};

/// At which call below the computer's home folder, and what happens there.
struct FaultAt {
    long call = 0;
    Hit hit = Hit::full;
    LiveSave save;  ///< For `Hit::save`.
};

/// What one run of the flow program did.
struct FlowRun {
    int exit_code = 0;
    json::Value line;  ///< What it printed; null when it printed nothing.
    std::string errors;

    [[nodiscard]] bool killed() const { return exit_code == 128 + 9; }
    /// Whether the chosen call came, so that the flow did not get through untouched.
    [[nodiscard]] bool hit() const { return killed() || line["hit"] == true; }
    [[nodiscard]] bool answered() const { return line.contains("answer"); }
    /// For a failure message: all that the program said.
    [[nodiscard]] std::string told() const;
};

/// Runs a flow in a program of its own, as the computer whose home folder it is, against the world's service, which
/// stays here. With a fault, the sweep's library is preloaded into it and counts from the flow's start.
FlowRun run_flow(const Computer& computer, const std::vector<std::string>& flow, std::optional<FaultAt> fault);

/// A flow program that has run its flow once with a fault. On a full disk it stays, to run the flow again in the same
/// process once asked, as when the user has made room and tries again; a killed one has ended.
class FlowProgram {
public:
    FlowProgram(const Computer& computer, std::vector<std::string> flow, FaultAt fault);
    FlowProgram(const FlowProgram&) = delete;
    FlowProgram& operator=(const FlowProgram&) = delete;
    ~FlowProgram();

    /// Until the program has ended, its exit code is 0.
    [[nodiscard]] const FlowRun& first() const { return first_; }
    /// The flow without the fault: in the same process after a full disk, and in a new one after a kill.
    FlowRun again();
    /// Lets the program end without another run, and answers its exit code. Harmless once it has ended.
    int end();

private:
    const Computer& computer_;
    std::vector<std::string> flow_;
    std::unique_ptr<os::Child> child_;
    FlowRun first_;
};

}  // namespace tessolar::test
