#pragma once

#include <string>
#include <string_view>

/// The pages of the web application that this program sends the user to.
namespace tessolar::app::routes {

inline constexpr std::string_view home = "/app";
inline constexpr std::string_view setup = "/desktop/setup";
inline constexpr std::string_view settings = "/app/settings/desktop";

[[nodiscard]] inline std::string shared_project(const std::string& project_id) {
    return "/app/shared/" + project_id;
}

}  // namespace tessolar::app::routes
