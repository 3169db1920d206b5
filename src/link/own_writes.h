#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "base/clock.h"
#include "base/guarded.h"
#include "base/path.h"
#include "os/file_mark.h"

namespace tessolar::link {

/// The sets that we wrote ourselves. Live reports our own writes as saves, and they must not pass for the user's.
///
/// Live may hold a set in memory that we wrote over, and may save it back over ours at any time until it has loaded
/// ours, also after this program has started again. So the record outlasts the program once it is kept in a file, and
/// a write that Live had not loaded by the end of an earlier run counts as never loaded: a script that connects again
/// says hello for the set that Live holds, which is not a sign that Live loaded it anew.
class OwnWrites {
public:
    /// Keeps the record in `file` from now on, and takes in what an earlier run left there. A damaged file is set
    /// aside and one that cannot be read just now is left as it is and not written this run: without it, Live's report
    /// of one of our writes from before can pass for a save by the user, which then only makes a draft too many.
    void keep_in(const Path& file);

    /// Remembers the file as it is now, how many hellos Live had said by then, and who wrote it. One that cannot be
    /// looked at is not remembered.
    void record(const Path& set, std::uint64_t hellos_so_far = 0, std::string writer = {});

    /// Live has said hello for the `hellos_so_far`th time, so has loaded every set that we wrote before.
    void note_hello(std::uint64_t hellos_so_far);

    /// Whether the file is still as we wrote it, by `os::still_as_marked`.
    bool holds(const Path& set) const;

    /// Whether the file is still as we wrote it and Live has not loaded it since.
    bool awaits_loading(const Path& set, std::uint64_t hellos_so_far) const;

    /// The writer that our write of the file named, when the file has changed since although Live has not loaded it:
    /// Live has then saved the set that it still had open over ours, before loading ours.
    std::optional<std::string> written_over(const Path& set, std::uint64_t hellos_so_far) const;

    struct Written {
        std::string path;
        os::FileMark mark;
        std::string writer;
        bool loaded = false;              ///< Live has said hello since.
        std::uint64_t hellos_before = 0;  ///< In this run; not kept.
        bool earlier_run = false;         ///< Not kept.

        [[nodiscard]] bool is_loaded(std::uint64_t hellos_so_far) const;
    };

private:
    std::optional<Written> unchanged_write(const Path& set) const;
    std::optional<Written> recorded(const Path& set) const;
    /// The caller holds the lock.
    void save(const std::map<std::string, Written>& writes) const;

    Guarded<std::map<std::string, Written>> by_path_key_;
    Guarded<Path> file_;
};

}  // namespace tessolar::link
