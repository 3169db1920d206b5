/*
 * Accepts an id by its length and characters alone; emptiness is tested separately because
 * `all_of` passes an empty text.
 */
#include "base/identifier.h"

#include <algorithm>

#include "base/text.h"

namespace tessolar {

Result<> check_id(std::string_view id) {
    const auto is_allowed = [](char c) { return is_ascii_alphanumeric(c) || c == '-'; };
    if (id.empty() || id.size() > 64 || !std::ranges::all_of(id, is_allowed)) return fail("That id is not valid.");
    return {};
}

}  // namespace tessolar
