#pragma once

#include <string_view>

#include "sandbox/service/json.h"
#include "sandbox/service/model.h"

// How the service's things look in its answers.

namespace tessolar::sandbox {

std::string_view role_name(Role role);

Json person_view(const Account& account);
/// Without the manifest.
Json version_view(const Version& version);
Json review_view(const Review& review);
Json status_view(const Project& project, const Account& who);

}  // namespace tessolar::sandbox
