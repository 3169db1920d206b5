#pragma once

#include <string_view>

#include "base/format.h"

namespace tessolar {

/// Writes one whole line to standard error, even while other threads do the same.
void write_diagnostic(std::string_view line);

/// A line for developers that begins with its area's tag: `diagnose("[live] port {} is taken", port);`
template <class... Args>
void diagnose(Pattern<Args...> pattern, const Args&... arguments) {
    write_diagnostic(formatted(pattern, arguments...));
}

}  // namespace tessolar
