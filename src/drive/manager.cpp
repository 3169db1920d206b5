/*
 * Keeps the drive's state and its running program behind two locks. Starts, stops and launches
 * hold op_lock_ from beginning to end, while looking at the state or updating it takes inner_ for
 * a moment only, and so goes on during a slow stop. A start first passes through stop_with_state,
 * which ends the earlier program and raises the generation, and then gives the new generation to a
 * worker. The worker hands it back with its launches and reports, and an outdated one is turned
 * away.
 */
#include "drive/manager.h"

#include <tuple>
#include <utility>

#include "drive/troubles.h"
#include "drive/waits.h"
#include "os/atomic_write.h"
#include "os/file_system.h"

namespace tessolar::drive {

namespace {

using enum MountState::Kind;

constexpr Duration connect_wait_step = 200ms;

}  // namespace

MountManager::MountManager(Clock& clock, desktop::TrayTexts& tray, os::DriveLetters& letters, Path pid_file,
                           StartWorker start_worker)
    : clock_(clock),
      tray_(tray),
      letters_(letters),
      pid_file_(std::move(pid_file)),
      start_worker_(std::move(start_worker)) {}

MountState MountManager::mount_state() const {
    return inner_.lock()->state;
}

std::optional<std::string> MountManager::active_location() const {
    const auto inner = inner_.lock();
    return inner->state.is_active() ? inner->location : std::nullopt;
}

MountState MountManager::wait_while_connecting(Duration limit) const {
    MountState state;
    wait_until(clock_, limit, connect_wait_step, [&] {
        state = mount_state();
        // The whole state is compared, so a message that turns up while still connecting ends the
        // wait too.
        return state != MountState{connecting};
    });
    return state;
}

void MountManager::start_mount(const std::string& location) {
    {
        const std::scoped_lock turn(op_lock_);
        start_worker(location);
    }
    tray_.post_tray_refresh();
}

void MountManager::restart_if_active() {
    {
        const std::scoped_lock turn(op_lock_);
        // The location is read within the turn, so that no stop can come between reading it and
        // starting there.
        if (const auto location = active_location()) start_worker(*location);
    }
    tray_.post_tray_refresh();
}

void MountManager::stop_mount() {
    {
        const std::scoped_lock turn(op_lock_);
        stop_with_state({idle});
    }
    tray_.set_tray_notice(std::nullopt);
    tray_.post_tray_refresh();
}

void MountManager::stop_for_good() {
    // Set before waiting for the turn: a start still queued on op_lock_ then finds the flag in
    // start_worker, and one already past that check is ended by the stop below.
    stopping_ = true;
    stop_mount();
}

bool MountManager::is_current(Generation generation) const {
    return inner_.lock()->generation == generation;
}

bool MountManager::set_state_if_current(Generation generation, MountState state) {
    {
        const auto inner = inner_.lock();
        // The check and the change share one hold of inner_, so that no stop can raise the
        // generation between them.
        if (inner->generation != generation) return false;
        inner->state = std::move(state);
    }
    tray_.post_tray_refresh();
    return true;
}

bool MountManager::stop_if_current(Generation generation, MountState state) {
    {
        const std::scoped_lock turn(op_lock_);
        if (!is_current(generation)) return false;
        stop_with_state(std::move(state));
    }
    tray_.post_tray_refresh();
    return true;
}

Result<std::shared_ptr<DriveProcess>, LaunchFailure> MountManager::launch_if_current(Generation generation, char letter,
                                                                                     const Spawn& spawn) {
    const std::scoped_lock turn(op_lock_);
    // The turn lasts from this check until the program is recorded in running. A stop therefore
    // comes either before, and the check fails, or after, and finds the program.
    if (!is_current(generation) || !letters_.prepare(letter)) return fail(trouble::not_started);

    auto process = spawn();
    if (process) {
        inner_.lock()->running = {*process, letter};
        std::ignore = os::write_json_atomic(pid_file_, std::to_string((*process)->id()));
    } else {
        letters_.release(letter);
    }
    return process;
}

bool MountManager::retire(const DriveProcess& process) {
    const std::scoped_lock turn(op_lock_);
    // A stop may have taken the program out already and cleared up after it; this keeps that from
    // happening twice. The generation stays as it is, so the same worker may launch again.
    if (inner_.lock()->running.process.get() != &process) return false;
    const auto ended = std::exchange(inner_.lock()->running, {});
    clear_up_after(ended);
    return true;
}

bool MountManager::Inner::is_mounted_by(const DriveProcess& process) const {
    return running.process.get() == &process && state.is_mounted();
}

bool MountManager::is_mounted_by(const DriveProcess& process) const {
    return inner_.lock()->is_mounted_by(process);
}

void MountManager::set_mounted_message(const DriveProcess& process, const std::optional<std::string>& message) {
    {
        const auto inner = inner_.lock();
        // An unchanged message returns here, which spares the tray a refresh.
        if (!inner->is_mounted_by(process) || inner->state.message == message) return;
        inner->state.message = message;
    }
    tray_.post_tray_refresh();
}

void MountManager::start_worker(const std::string& location) {
    if (!stopping_) start_worker_(stop_with_state({connecting}, location), location);
}

Generation MountManager::stop_with_state(MountState state, std::optional<std::string> location) {
    // Locking inner_ twice is enough, because the generation changes only under op_lock_, which
    // the caller holds.
    const auto generation = Generation{std::to_underlying(inner_.lock()->generation) + 1};
    // The new state and generation are in place before the long wait in quit. Readers see them at
    // once, and older threads are already turned away.
    const auto running = inner_.exchange({std::move(state), std::move(location), generation, {}}).running;
    if (running.process) {
        running.process->quit(clock_);
        clear_up_after(running);
        std::ignore = os::remove_file(pid_file_);
    }
    return generation;
}

void MountManager::clear_up_after(const RunningDrive& running) {
    running.process->finish();
    letters_.release(running.letter);
}

}  // namespace tessolar::drive
