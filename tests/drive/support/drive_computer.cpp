#include "drive/support/drive_computer.h"

#include <algorithm>
#include <atomic>
#include <iostream>
#include <thread>

#include "base/support/locations.h"
#include "base/support/results.h"
#include "base/text.h"
#include "drive/waits.h"
#include "os/environment.h"
#include "os/file.h"
#include "os/process.h"

namespace tessolar::test {

namespace {

using namespace std::chrono_literals;

os::Places places_in(const Path& home) {
    return {
        .profile = home / "profile",
        .config = home / "config",
        .data = home / "data",
        .local_data = home / "local",
        .temporary = home / "tmp",
        .program = home / "program" / "tessolar",
        .program_folder = home / "program",
    };
}

}  // namespace

DriveComputer::DriveComputer() : places(places_in(folder_.path())) {
    must(os::create_folders(places.program_folder));
    const auto rclone = places.program_folder / formatted("rclone{}", os::program_suffix);
    must(os::copy_file(built_program("drive_test_rclone"), rclone));
    clock.hold_sleeps();
    script("mount serve");
}

DriveComputer::~DriveComputer() {
    // A stop waits for the program on the clock, so the clock has to go on meanwhile.
    std::atomic<bool> stopped = false;
    // The loop takes no stop token, so only `stopped` ends it and lets the thread be joined.
    std::jthread pump([&] {
        while (!stopped) {
            clock.advance(drive::drive_poll_interval);
            std::this_thread::sleep_for(1ms);
        }
    });
    drive.manager.stop_for_good();
    // Members are destroyed in reverse order, `drive` before `threads`, so the threads are joined
    // here while the drive still exists.
    threads.stop_and_join();
    stopped = true;
}

void DriveComputer::sign_in(const std::string& email, const std::string& token) {
    must(account.store_sign_in({email, token}, "device-1"));
}

std::optional<std::string> DriveComputer::uploaded(const Path& file) const {
    auto contents = os::read_file(places.program_folder / "uploaded" / file);
    return contents ? std::optional(*std::move(contents)) : std::nullopt;
}

// Replaces the whole script: several settings go into one text, a line each.
void DriveComputer::script(const std::string& text) {
    must(os::write_file(places.program_folder / "script", text));
}

// A "serve-until-told" run removes the file, so one call ends one run. An "exit-when-told" run
// leaves it, and the next such run ends at once.
void DriveComputer::tell_to_exit() {
    must(os::write_file(places.program_folder / "told", ""));
}

bool DriveComputer::a_run_is_on_its_way() {
    const auto pid = os::read_file(pid_file());
    if (!pid || ended_runs_.contains(*pid)) return false;
    const auto line = "pid " + *pid;
    // A run's pid line is its last, hence back(). With "4711" in the pid file, the run is still
    // starting until some run ends in "pid 4711".
    if (std::ranges::none_of(runs(), [&](const auto& run) { return run.back() == line; })) return true;
    const auto settled = os::read_file(places.program_folder / "settled").value_or("");
    // A settled run serves or waits to be told, so time may pass although it is still running.
    if (std::ranges::count(split(settled, '\n'), line) > 0) return false;
    // Its number may be another program's once the drive has let go of it, which it can only do after this.
    if (os::is_running(parse_number<std::uint32_t>(*pid).value_or(0))) return true;
    ended_runs_.insert(*pid);
    return false;
}

bool DriveComputer::advance_until(const std::function<bool()>& condition) {
    // Time passes only while some thread waits for it and no stand-in is still starting or ending, so that a program
    // that is slow to do either takes none: the drive would count it against the program.
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    // The limit is real time, not the test's clock, which may stand still throughout.
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        if (clock.waiters() > 0 && !a_run_is_on_its_way()) clock.advance(drive::drive_poll_interval);
        std::this_thread::sleep_for(2ms);
    }
    if (condition()) return true;
    std::cerr << "The drive stayed " << drive::mount_state_label(state(), true) << "; the stand-in was told to mount "
              << mounts().size() << " times.\n";
    return false;
}

std::vector<std::vector<std::string>> DriveComputer::runs() const {
    std::vector<std::vector<std::string>> runs(1);
    const auto text = os::read_file(places.program_folder / "runs").value_or("");
    for (const auto line : split(text, '\n')) {
        if (line == "--") {
            runs.emplace_back();
        } else if (!line.empty()) {
            runs.back().emplace_back(line);
        }
    }
    // Each "--" opens another run, so the last one is empty or not yet complete. Without a "runs"
    // file this leaves no runs at all.
    runs.pop_back();
    return runs;
}

std::vector<std::vector<std::string>> DriveComputer::runs_of(std::string_view command) const {
    auto all = runs();
    const auto line = "arg " + std::string(command);
    // run[0] is the program's own path, so the command is in run[1].
    std::erase_if(all, [&](const auto& run) { return run.size() < 2 || run[1] != line; });
    return all;
}

std::vector<std::string> DriveComputer::orders() const {
    const auto text = os::read_file(places.program_folder / "orders").value_or("");
    std::vector<std::string> orders;
    for (const auto line : split(text, '\n')) {
        if (!line.empty()) orders.emplace_back(line);
    }
    return orders;
}

}  // namespace tessolar::test
