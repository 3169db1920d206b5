/*
 * Keeps rclone running on a thread of its own, relaunching it after growing pauses until the
 * outcome is final or the generation is over. Each attempt finds the program, loads the sign-in,
 * launches, waits for the drive letter and then for a listing, and stays until the process exits
 * or is no longer wanted. Afterwards the program's output decides between another attempt and the
 * end.
 */
#include "drive/worker.h"

#include <algorithm>
#include <future>
#include <optional>
#include <utility>

#include "drive/launch.h"
#include "drive/location.h"
#include "drive/rclone/command.h"
#include "drive/sign_in.h"
#include "drive/troubles.h"
#include "drive/waits.h"
#include "drive/watcher.h"

namespace tessolar::drive {

namespace {

using enum MountState::Kind;

constexpr Duration mount_start_timeout = 30s;
/// A run that was mounted for this long has not failed for the reason that the ones before it did.
constexpr Duration mounted_stable = 120s;

/// Pauses of 2, 4, 8, 16 and 32 seconds, and a minute from then on.
class Backoff {
public:
    // The first call answers 2 s and stores 4 s. The call that answers 32 s stores the smaller of
    // 64 s and 60 s, and from there the value stays at 60 s.
    Duration next() { return std::exchange(next_, std::min<Duration>(2 * next_, 60s)); }

private:
    Duration next_ = 2s;
};

class MountWorker {
public:
    MountWorker(Drive& drive, Generation generation, std::string location)
        : drive_(drive), generation_(generation), location_(std::move(location)) {}

    void run() {
        while (is_wanted() && attempt() == Next::try_again) {
            pause_while(drive_.clock, relaunches_.next(), drive_poll_interval, [this] { return is_wanted(); });
        }
    }

private:
    enum class Next { try_again, end };

    /// Everything is read and checked afresh each time.
    Next attempt() {
        const auto rclone = find_rclone_exe(drive_.places.program_folder);
        if (!rclone) return give_up(rclone.error());

        // Two layers: a failed read is worth another attempt, while a read that finds no sign-in
        // ends the run, with no token to name as rejected.
        const auto sign_in = drive_.account.load_sign_in();
        if (!sign_in) return try_again({failed, "Could not read the sign-in from this computer. Try again."});
        if (!*sign_in) return sign_out(std::nullopt);

        const auto launch = launch_drive_program(drive_, generation_, *rclone, location_, **sign_in);
        if (!launch) return launch.error().passes ? try_again({connecting}) : give_up(launch.error().reason);

        if (await_root(*launch) && await_listing(*launch)) stay_mounted(*launch);
        // Reached however the waits or the mounted phase ended, so a launched process is always
        // handed to `retire`. Its exit is judged only when that answers true.
        return drive_.manager.retire(*launch->process) ? judge_exit(*launch) : Next::end;
    }

    /// Like the next one, false when the run has ended first, by itself or by a stop.
    bool await_root(const Launch& launch) {
        const auto launched = drive_.clock.steady_now();
        while (still_runs_after_a_step(launch)) {
            if (drive_.letters.in_use(launch.letter)) return true;
            if (drive_.clock.since(launched) > mount_start_timeout) {
                // This does not leave the loop; `still_runs_after_a_step` has to see the end of
                // the run.
                drive_.manager.stop_if_current(generation_, {failed, trouble::not_started});
            }
        }
        return false;
    }

    /// rclone mounts without asking the service anything, so only a listing shows that the drive works.
    bool await_listing(const Launch& launch) {
        for (Backoff pauses; still_runs(launch);) {
            auto listed = start_probe(launch.letter);
            // Polled, so that a stop or an exit is noticed while the listing hangs. Returning
            // early drops the future without blocking, since it comes from a packaged task and not
            // from `std::async`.
            do {
                if (!still_runs_after_a_step(launch)) return false;
            } while (listed.wait_for(0s) != std::future_status::ready);
            if (listed.get()) return true;

            judge_failed_listing(launch);
            pause_while(drive_.clock, pauses.next(), drive_poll_interval, [&] { return still_runs(launch); });
        }
        return false;
    }

    /// On a thread of its own, which a file system that hangs holds until its program is ended.
    std::future<bool> start_probe(char letter) {
        // Captures nothing of the worker, because the task may still be running when the worker is
        // gone. The letters have to outlive it.
        std::packaged_task<bool()> probe([&letters = drive_.letters, letter] { return letters.can_list(letter); });
        auto listed = probe.get_future();
        drive_.threads.spawn("drive probe", std::move(probe));
        return listed;
    }

    void judge_failed_listing(const Launch& launch) {
        const auto output = launch.process->latest_output();
        if (classify_drive_error(output) == DriveErrorKind::sign_in) {
            sign_out(launch.sign_in.token);
        } else {
            report({connecting, output_says_forbidden(output) ? trouble::blocked : trouble::unreachable});
        }
    }

    void stay_mounted(const Launch& launch) {
        const auto mounted_since = drive_.clock.steady_now();
        report({mounted});
        spawn_drive_watcher(drive_, launch);
        while (still_runs_after_a_step(launch)) {
            // Shorter runs leave the pauses growing. After 121 s mounted, the next relaunch waits
            // 2 s again, even if earlier ones had reached 60 s.
            if (drive_.clock.since(mounted_since) > mounted_stable) relaunches_ = {};
        }
    }

    // Causes that end the run are looked for first: a missing driver, a rejected sign-in, a
    // location that cannot be used. Network trouble and unknown causes are tried again.
    Next judge_exit(const Launch& launch) {
        const auto output = launch.process->latest_output();
        if (output_says_winfsp_missing(output)) return give_up(trouble::no_driver);

        const auto cause = classify_drive_error(output);
        if (cause == DriveErrorKind::sign_in) return sign_out(launch.sign_in.token);
        if (const auto free = check_mount_target(drive_.letters, location_); !free) return give_up(free.error());
        if (cause == DriveErrorKind::network) return try_again({connecting, trouble::unreachable});
        return try_again({connecting});
    }

    Next try_again(MountState meanwhile) {
        report(std::move(meanwhile));
        return Next::try_again;
    }

    Next give_up(std::string reason) {
        report({failed, std::move(reason)});
        return Next::end;
    }

    Next sign_out(const std::optional<std::string>& rejected_token) {
        handle_drive_sign_in_rejected(drive_, generation_, rejected_token);
        return Next::end;
    }

    // Bound to the generation, so that a worker whose generation is over does not overwrite a
    // newer state.
    void report(MountState state) { drive_.manager.set_state_if_current(generation_, std::move(state)); }

    [[nodiscard]] bool is_wanted() const { return !stop_requested() && drive_.manager.is_current(generation_); }
    [[nodiscard]] bool still_runs(const Launch& launch) const { return is_wanted() && !launch.process->has_exited(); }

    bool still_runs_after_a_step(const Launch& launch) {
        return drive_.clock.sleep_for(drive_poll_interval) && still_runs(launch);
    }

    Drive& drive_;
    Generation generation_;
    std::string location_;
    Backoff relaunches_;
};

}  // namespace

// The thread owns copies of the generation and the location but only refers to the drive, which
// has to outlive it.
void spawn_mount_worker(Drive& drive, Generation generation, const std::string& location) {
    drive.threads.spawn("mount worker",
                        [worker = MountWorker(drive, generation, location)]() mutable { worker.run(); });
}

}  // namespace tessolar::drive
