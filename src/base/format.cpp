/*
 * Formats type-erased arguments at run time, with fmt's implementation compiled into this
 * translation unit.
 */
#define FMT_HEADER_ONLY
#include "base/format.h"

#include <fmt/format.h>

namespace tessolar::detail {

std::string format_arguments(fmt::string_view pattern, fmt::format_args arguments) {
    return fmt::vformat(pattern, arguments);
}

}  // namespace tessolar::detail
