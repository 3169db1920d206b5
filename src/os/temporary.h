#pragma once

#include <string_view>
#include <utility>

#include "base/path.h"

namespace tessolar::os {

/// The path with a suffix added to its whole name: "kick.wav" and ".part" give "kick.wav.part".
[[nodiscard]] Path with_suffix(Path path, std::string_view suffix);

/// Removes a file, or a folder with all that it holds, where nothing can be done about a failure.
void discard(const Path& path);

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
