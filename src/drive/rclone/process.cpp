#include "drive/rclone/process.h"

#include <array>
#include <tuple>
#include <utility>

#include "drive/rclone/command.h"
#include "drive/waits.h"

namespace tessolar::drive {

namespace {

constexpr Duration rc_quit_wait = 5s;
/// The user may have just saved a file to the drive that no other place holds yet.
constexpr Duration upload_wait = 15s;

}  // namespace

Result<std::shared_ptr<DriveProcess>> DriveProcess::spawn_drive_program(Threads& threads, const os::Command& mount,
                                                                        RcEndpoint rc, LineHandler on_line) {
    TRY_ASSIGN(auto child, start_drive_program(mount));
    // A promise that is dropped wakes its waiters too, so nobody waits for a reader that has failed or never ran.
    std::promise<void> output_read;
    auto process = std::make_shared<DriveProcess>(std::move(child), std::move(rc), output_read.get_future());
    threads.spawn("drive output", [process, on_line = std::move(on_line), done = std::move(output_read)]() mutable {
        auto reading = std::move(done);
        process->read_drive_output(on_line);
        reading.set_value();
    });
    return process;
}

DriveProcess::DriveProcess(std::unique_ptr<os::Child> child, RcEndpoint rc, std::future<void> output_read)
    : child_(std::move(child)), rc_(std::move(rc)), output_read_(std::move(output_read)) {}

void DriveProcess::quit(Clock& clock) const {
    // A program that does not tell has nothing to wait for, or cannot be helped by waiting.
    wait_until(clock, upload_wait, drive_poll_interval, [this] { return uploads_waiting(rc_).value_or(0) == 0; });
    std::ignore = rc_call(rc_, "core/quit", json::Object{});
    wait_until(clock, rc_quit_wait, drive_poll_interval, [this] { return has_exited(); });
}

void DriveProcess::finish() {
    child_->kill();
    output_read_.wait();
}

void DriveProcess::read_drive_output(const LineHandler& on_line) {
    const std::stop_callback release_the_read(current_stop_token(), [this] { child_->kill(); });
    std::array<char, 4096> buffer{};
    std::string pending;
    while (const auto count = child_->errors().read(buffer).value_or(0)) {
        const std::string_view bytes(buffer.data(), count);
        tail_.add(bytes);
        for (const auto& line : take_complete_lines(pending, bytes)) on_line(line);
    }
}

}  // namespace tessolar::drive
