#pragma once

#include <string_view>
#include <utility>

#include "base/path.h"
#include "base/result.h"
#include "os/error.h"

namespace tessolar::os {

/// The path with a suffix added to its whole name: "kick.wav" and ".part" give "kick.wav.part".
[[nodiscard]] Path with_suffix(Path path, std::string_view suffix);

/// Removes a file, or a folder with all that it holds, where nothing can be done about a failure.
void discard(const Path& path);

/// A name beside the target for one write of it, in the target's folder, which no other write uses while this one
/// runs: the target's name, "~", this program's process id and a number of its own, and the ending, ".tmp" or
/// ".part". Like the target's name with the ending appended, it never ends as a set, a sample or a record does.
[[nodiscard]] Path temporary_beside(const Path& target, std::string_view ending);

/// Removes the files that writes of programs that have ended left in the folder, the names `temporary_beside` makes
/// for another process id. Nothing is done about a failure: the next write tries again.
void remove_leftovers(const Path& folder);

/// For tests that put something in the way of a write: while one lives, `temporary_beside` answers the target's
/// name with "~test" and the ending, for every write of this program.
class FixedTemporaryNames {
public:
    FixedTemporaryNames();
    FixedTemporaryNames(const FixedTemporaryNames&) = delete;
    FixedTemporaryNames& operator=(const FixedTemporaryNames&) = delete;
    ~FixedTemporaryNames();

    /// What `temporary_beside` answers now for a write through ".tmp".
    [[nodiscard]] static Path of(const Path& target) { return temporary_beside(target, ".tmp"); }
};

/// A name under which something is being made. It creates nothing; at the end of its scope it removes what is
/// there, unless `keep` was called. Declare it before any writer of the file, so that the writer closes first.
class Temporary {
public:
    Temporary(Temporary&& other) noexcept
        : path_(std::move(other.path_)), remove_(std::exchange(other.remove_, nullptr)) {}
    Temporary& operator=(Temporary&&) = delete;
    ~Temporary();

    /// Guards a file. A folder of that name is left alone.
    [[nodiscard]] static Temporary file(Path path);

    /// Guards a file yet to be written in `folder`, which is made if need be, under a name of its own that begins with
    /// `stem` and ends in `ending`.
    [[nodiscard]] static Result<Temporary, Error> new_file_in(const Path& folder, std::string_view stem,
                                                              std::string_view ending);

    /// Guards a half-made folder with all that it holds. Use it only on a folder that the caller has just created.
    [[nodiscard]] static Temporary folder(Path path);

    [[nodiscard]] const Path& path() const { return path_; }

    /// The work succeeded: nothing is removed.
    void keep() { remove_ = nullptr; }

private:
    using Remove = void (*)(const Path&);
    Temporary(Path path, Remove remove) : path_(std::move(path)), remove_(remove) {}

    Path path_;
    Remove remove_;
};

}  // namespace tessolar::os
