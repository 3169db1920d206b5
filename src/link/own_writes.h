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
class OwnWrites {
public:
    /// Remembers the file as it is now, how many hellos Live had said by then, and who wrote it. One that cannot be
    /// looked at is not remembered.
    void record(const Path& set, std::uint64_t hellos_so_far = 0, std::string writer = {});

    /// Whether the file is still as we wrote it.
    bool holds(const Path& set) const;

    /// Whether the file is still as we wrote it and Live has said no hello since, so has not loaded it.
    bool awaits_loading(const Path& set, std::uint64_t hellos_so_far) const;

    /// The writer that our write of the file named, when the file has changed since although Live has said no hello
    /// since: Live has then saved the set that it still had open over ours, before loading ours.
    std::optional<std::string> written_over(const Path& set, std::uint64_t hellos_so_far) const;

private:
    struct Written {
        os::FileMark mark;
        std::uint64_t hellos_before = 0;
        std::string writer;
    };

    std::optional<Written> unchanged_write(const Path& set) const;
    std::optional<Written> recorded(const Path& set) const;

    Guarded<std::map<std::string, Written>> by_path_key_;
};

}  // namespace tessolar::link
