#pragma once

#include <atomic>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "base/clock.h"
#include "base/guarded.h"
#include "base/path.h"
#include "base/result.h"
#include "desktop/tray_texts.h"
#include "drive/mount_state.h"
#include "drive/rclone/process.h"
#include "os/drive_letters.h"

namespace tessolar::drive {

/// Names one start of the drive. Every stop begins a new one, and so retires the threads of all earlier starts
/// without having to find them: whatever they still try to change is ignored, and they end when they notice.
enum class Generation : std::uint64_t {};

/// Why the drive program was not started.
struct LaunchFailure {
    /// Not explicit, so that `fail` and `TRY` hand a user text on as a reason to give up.
    LaunchFailure(std::string reason, bool passes = false) : reason(std::move(reason)), passes(passes) {}

    /// For the user, when the drive gives up.
    std::string reason;
    /// Whether it is a trouble that passes by itself, such as a folder that a virus scanner holds for a moment. The
    /// drive says nothing of it, and tries again after its usual pause.
    bool passes;
};

/// Like `fail`, for a trouble that passes: `return fail_in_passing();`
inline std::unexpected<LaunchFailure> fail_in_passing() {
    return std::unexpected(LaunchFailure("", true));
}

/// The drive's state and its running program. Every change refreshes the tray. Callable from any thread.
///
/// Starts, stops and launches take turns, and a stop can take 10 s. Whoever only looks never waits for them.
class MountManager {
public:
    /// Sets a worker going in the background, which reports through the members that take its generation.
    using StartWorker = std::function<void(Generation, const std::string& location)>;
    using Spawn = std::function<Result<std::shared_ptr<DriveProcess>, LaunchFailure>()>;

    MountManager(Clock& clock, desktop::TrayTexts& tray, os::DriveLetters& letters, Path pid_file,
                 StartWorker start_worker);

    [[nodiscard]] MountState mount_state() const;
    /// Where the drive is, while it is up or on its way.
    [[nodiscard]] std::optional<std::string> active_location() const;
    /// Waits until a start has something to tell, or the limit has passed, and gives the state then.
    [[nodiscard]] MountState wait_while_connecting(Duration limit) const;

    /// Stops whatever ran before. The outcome shows in the state.
    void start_mount(const std::string& location);
    /// Starts the drive anew if it is up or on its way.
    void restart_if_active();
    /// Returns when the drive program has ended.
    void stop_mount();
    /// The same for the exit: no start does anything from now on, not even one that is already waiting for its turn.
    void stop_for_good();

    // For the worker and the watcher of one start. False means that it has been superseded, and nothing was done.

    [[nodiscard]] bool is_current(Generation generation) const;
    bool set_state_if_current(Generation generation, MountState state);
    bool stop_if_current(Generation generation, MountState state);

    /// Has `spawn` start the drive program on this letter, in such a way that a stop either prevents that or finds
    /// the program. Fails as well when the start has been superseded.
    Result<std::shared_ptr<DriveProcess>, LaunchFailure> launch_if_current(Generation generation, char letter,
                                                                           const Spawn& spawn);
    /// Clears up after a program that has ended by itself.
    bool retire(const DriveProcess& process);

    [[nodiscard]] bool is_mounted_by(const DriveProcess& process) const;
    /// Does nothing unless the drive `is_mounted_by` this run of the program.
    void set_mounted_message(const DriveProcess& process, const std::optional<std::string>& message);

private:
    struct RunningDrive {
        std::shared_ptr<DriveProcess> process;
        char letter = 0;
    };

    struct Inner {
        MountState state;
        std::optional<std::string> location;
        Generation generation{};
        RunningDrive running;

        [[nodiscard]] bool is_mounted_by(const DriveProcess& process) const;
    };

    // These three need `op_lock_`.
    void start_worker(const std::string& location);
    Generation stop_with_state(MountState state, std::optional<std::string> location = {});
    void clear_up_after(const RunningDrive& running);

    Clock& clock_;
    desktop::TrayTexts& tray_;
    os::DriveLetters& letters_;
    Path pid_file_;
    StartWorker start_worker_;

    std::atomic<bool> stopping_ = false;
    std::mutex op_lock_;  ///< Taken before `inner_`. The generation and the running program change only under it.
    Guarded<Inner> inner_;
};

}  // namespace tessolar::drive
