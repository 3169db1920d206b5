#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/path.h"

namespace tessolar::test {

/// A new, empty folder for one test, removed with all that it holds. Its name has a blank and a non-ASCII letter, as
/// a user's may.
class TempFolder {
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    [[nodiscard]] const Path& path() const { return path_; }

    /// A path inside, from UTF-8 with "/" between its pieces.
    [[nodiscard]] Path operator/(std::string_view relative) const;

private:
    Path path_;
};

// A failure of any of these ends the test.

/// Writes a file, with any missing folder above it, and answers its path.
Path put_file(const Path& file, std::string_view bytes);

[[nodiscard]] std::string contents_of(const Path& file);

/// The sorted names of a folder's entries.
[[nodiscard]] std::vector<std::string> names_in(const Path& folder);

}  // namespace tessolar::test
