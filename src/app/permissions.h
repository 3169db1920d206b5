#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "app/caller.h"
#include "base/result.h"

namespace tessolar::app {

inline constexpr std::string_view listen_command = "plugin:event|listen";
inline constexpr std::string_view unlisten_command = "plugin:event|unlisten";

/// Who may invoke what. There is one grant: pages of the web application in the main window may invoke the listed
/// commands and listen to events. The packaged pages and all other windows may do nothing.
class PermissionTable {
public:
    explicit PermissionTable(std::string web_app_origin) : web_app_origin_(std::move(web_app_origin)) {}

    Result<> check(const Caller& caller, std::string_view command) const;

private:
    std::string web_app_origin_;
};

}  // namespace tessolar::app
