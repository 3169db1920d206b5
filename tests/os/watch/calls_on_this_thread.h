#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/path.h"

namespace tessolar::test {

/// One call that changes a file, as the C library is asked for it.
struct FileCall {
    long number = 0;    ///< From 1, counting the calls below the root since the watch began.
    std::string name;   ///< "open", "rename", "renameat2", "unlink", "mkdir", …
    std::string path;   ///< As the caller gave it; a descriptor's calls, such as "write", have none.
    std::string other;  ///< The second path of a rename or a link.
};

/// While it lives, the calls of this thread that change files below `root` are shown to `before`, each just before it
/// is made, as another program would see them that writes at that moment. What `before` does itself is not shown.
/// Calls on other threads are never shown, so that tests side by side do not see each other's. Linux only: the test
/// program itself stands in front of the C library's calls.
///
///     WatchedCalls watch(folder, [&](const FileCall& call) {
///         if (call.name == "renameat2" && call.path.ends_with("Song.als")) save_as_live();
///     });
class WatchedCalls {
public:
    using Before = std::function<void(const FileCall& call)>;

    WatchedCalls(const Path& root, Before before);
    ~WatchedCalls();
    WatchedCalls(const WatchedCalls&) = delete;
    WatchedCalls& operator=(const WatchedCalls&) = delete;

    /// How many calls were shown so far.
    [[nodiscard]] long calls() const { return calls_; }

    /// For the library's stand-ins: shows the call unless it is not below the root or comes from `before` itself.
    void show(const char* name, const char* path, const char* other);
    /// For a call on a descriptor, which has no path: shown when the descriptor was opened below the root.
    void show_on(const char* name, int descriptor);
    void note_opened(const char* path, int descriptor);
    void note_closed(int descriptor);

private:
    [[nodiscard]] bool is_below_root(const char* path) const;

    std::string root_;  ///< With a "/" at the end.
    Before before_;
    WatchedCalls* outer_ = nullptr;
    long calls_ = 0;
    bool within_before_ = false;
    std::vector<int> ours_;
};

}  // namespace tessolar::test
