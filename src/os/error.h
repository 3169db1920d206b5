#pragma once

#include <string>

namespace tessolar::os {

/// Why the operating system refused something.
struct Error {
    enum class Kind {
        missing,       ///< The file, or a folder on the way to it, does not exist.
        exists,        ///< Something already has that name.
        no_job,        ///< Windows gave no job object for a child; `text` is a whole sentence that says so.
        not_attached,  ///< Windows did not let a child join its job object.
        other,
    };

    Kind kind = Kind::other;
    std::string text;  ///< The system's own words, for the end of a user text.

    [[nodiscard]] bool missing() const { return kind == Kind::missing; }
};

/// The failure of the system call that this thread made last (`errno`, `GetLastError`).
[[nodiscard]] Error last_error();

/// The failure with this number of the system's.
[[nodiscard]] Error error_from_code(int code);

}  // namespace tessolar::os
