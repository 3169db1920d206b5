#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tessolar::app {

/// The project id, in lower case, of a link such as "tessolar://open/12345678-9abc-def0-1234-56789abcdef0".
/// Any web page can make the system open a link, so one that holds anything more is none.
[[nodiscard]] std::optional<std::string> parse_share_link(std::string_view link);

/// The project that a start of the program is to open: the system passes a link as the only argument after the
/// program's path.
[[nodiscard]] std::optional<std::string> linked_project(std::span<const std::string> arguments);

}  // namespace tessolar::app
