#pragma once

#include <QLocalServer>
#include <QThread>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "os/process_lock.h"

namespace tessolar::qt {

/// Keeps the program to one running instance a user. A lock on a file settles which process that is, even among
/// several that start at the same moment, and goes with the process however it ends; the others hand it their command
/// line through a local socket.
///
/// An instance that is quitting says so to every second start, which then waits for it to be gone, however long
/// that takes, and becomes the running instance with its own command line.
class SingleInstance {
public:
    using Arguments = std::vector<std::string>;
    enum class Role {
        running_instance,
        second_start,
        unanswered,  ///< Another instance holds the lock, and has not answered for as long as `patience`.
    };

    /// The lock file lies in `folder`.
    SingleInstance(std::filesystem::path folder, std::chrono::milliseconds patience);
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
    ~SingleInstance();

    /// Makes this process the running instance until this object is destroyed, or else hands `arguments` to that one.
    Result<Role> claim(const Arguments& arguments);

    /// Has `receive` called from the event loop with the arguments of each second start. When it answers false, the
    /// second start is told that this instance is quitting.
    void on_second_start(std::function<bool(const Arguments&)> receive);

    /// From now until this object is destroyed, every second start is told that this instance is quitting, without
    /// the event loop, which has ended.
    void begin_quitting();

private:
    Result<void> take_lock();
    Result<void> listen();

    std::filesystem::path folder_;
    std::chrono::milliseconds patience_;
    std::optional<os::ProcessLock> lock_;
    QLocalServer server_;
    std::atomic<bool> has_gone_ = false;
    /// A thread of Qt's, which its sockets need. Last, so that it stops before the lock is let go.
    std::unique_ptr<QThread> quitting_answers_;
};

}  // namespace tessolar::qt
