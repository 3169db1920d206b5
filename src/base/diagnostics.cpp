/*
 * Joins text and newline first, so that one `fwrite` puts out both and no other thread's output
 * falls between.
 */
#include "base/diagnostics.h"

#include <cstdio>
#include <string>
#include <tuple>

namespace tessolar {

void write_diagnostic(std::string_view line) {
    const auto whole = std::string(line) + '\n';
    std::ignore = std::fwrite(whole.data(), 1, whole.size(), stderr);
    std::ignore = std::fflush(stderr);
}

}  // namespace tessolar
