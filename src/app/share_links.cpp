/*
 * Finds a project id in the program's arguments by comparing the whole lower-cased link with the
 * one accepted form, so a query, a further path or a malformed id gives nothing.
 */
#include "app/share_links.h"

#include <algorithm>
#include <array>

#include "base/format.h"
#include "base/text.h"
#include "config/config.h"

namespace tessolar::app {

namespace {

bool is_uuid(std::string_view text) {
    constexpr std::array<std::size_t, 5> group_lengths{8, 4, 4, 4, 12};
    // `equal` also compares the number of groups, so four or six groups fail even when the lengths
    // of the first ones fit.
    return std::ranges::equal(split(text, '-'), group_lengths, [](std::string_view group, std::size_t length) {
        return group.size() == length && std::ranges::all_of(group, is_hex_digit);
    });
}

}  // namespace

std::optional<std::string> parse_share_link(std::string_view link) {
    const auto start = formatted("{}://open/", config::share_link_scheme);
    const auto lower_case = to_ascii_lower(link);
    if (!lower_case.starts_with(start)) return std::nullopt;

    const auto project_id = trim_end(std::string_view(lower_case).substr(start.size()), "/");
    // The id is still a view into `lower_case`, hence the copy on return.
    if (!is_uuid(project_id)) return std::nullopt;
    return std::string(project_id);
}

std::optional<std::string> linked_project(std::span<const std::string> arguments) {
    return arguments.size() == 2 ? parse_share_link(arguments[1]) : std::nullopt;
}

}  // namespace tessolar::app
