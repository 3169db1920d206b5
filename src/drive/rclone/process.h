#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>

#include "base/clock.h"
#include "base/result.h"
#include "base/threads.h"
#include "drive/rclone/output.h"
#include "drive/rclone/remote_control.h"
#include "os/process.h"

namespace tessolar::drive {

/// One run of the drive program. It ends with our process, however that ends. Callable from any thread.
class DriveProcess {
public:
    /// Hears each line of the error output, on a thread that reads nothing meanwhile.
    using LineHandler = std::function<void(std::string_view line)>;

    static Result<std::shared_ptr<DriveProcess>> spawn_drive_program(Threads& threads, const os::Command& mount,
                                                                     RcEndpoint rc, LineHandler on_line);

    DriveProcess(std::unique_ptr<os::Child> child, RcEndpoint rc, std::future<void> output_read);

    [[nodiscard]] std::uint32_t id() const { return child_->id(); }
    [[nodiscard]] const RcEndpoint& rc() const { return rc_; }
    [[nodiscard]] bool has_exited() const { return child_->wait_for(0ms).has_value(); }
    [[nodiscard]] std::string latest_output() const { return tail_.text(); }

    /// Gives the uploads that are under way or waiting a while to end, then asks the program to quit and gives it
    /// time to: about 20 s in all at most. What is still waiting stays in the cache, for the next run to upload. A file
    /// that is still open counts as neither.
    void quit(Clock& clock) const;
    /// Ends the program if it still runs, and returns when its last words have been read.
    void finish();

private:
    void read_drive_output(const LineHandler& on_line);

    std::unique_ptr<os::Child> child_;
    RcEndpoint rc_;
    DriveOutputTail tail_;
    std::shared_future<void> output_read_;
};

}  // namespace tessolar::drive
