#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/result.h"

namespace tessolar::qt {

/// Keeps the program to one running instance a user. A lock file settles which process that is, even among several
/// that start at the same moment; the others hand it their command line through a local socket.
class SingleInstance {
public:
    using Arguments = std::vector<std::string>;
    enum class Role { running_instance, second_start };

    /// The lock file lies in `folder`.
    explicit SingleInstance(const std::filesystem::path& folder);

    /// Makes this process the running instance until this object is destroyed, or else hands `arguments` to that one.
    Result<Role> claim(const Arguments& arguments);

    /// Has `receive` called from the event loop with the arguments of each second start. When it answers false, the
    /// second start is hung up on, and keeps trying until this process has gone.
    void on_second_start(std::function<bool(const Arguments&)> receive);

private:
    Result<void> listen();

    QString folder_;
    QLockFile lock_;
    QLocalServer server_;
};

}  // namespace tessolar::qt
