#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "base/clock.h"
#include "base/guarded.h"
#include "base/path.h"

namespace tessolar::link {

/// The sets that we wrote ourselves. Live reports our own writes as saves, and they must not pass for the user's.
class OwnWrites {
public:
    /// Remembers the file as it is now. One that cannot be looked at is not remembered.
    void record(const Path& set);

    /// Whether the file is still as we wrote it.
    bool holds(const Path& set) const;

private:
    struct Mark {
        WallTime modified;
        std::uint64_t size = 0;

        bool operator==(const Mark&) const = default;
    };

    static std::optional<Mark> mark_of(const Path& set);

    Guarded<std::map<std::string, Mark>> by_path_key_;
};

}  // namespace tessolar::link
