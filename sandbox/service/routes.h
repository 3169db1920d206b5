#pragma once

#include <chrono>
#include <filesystem>
#include <functional>

#include "sandbox/service/accounts.h"
#include "sandbox/service/projects.h"
#include "sandbox/service/relay.h"
#include "sandbox/service/service.h"
#include "sandbox/service/storage.h"

namespace tessolar::sandbox {

/// What the service's own routes work on.
struct Holdings {
    Accounts accounts;
    Projects projects;
    Storage storage;
    Relay relay;
    std::function<std::chrono::system_clock::time_point()> now;
};

/// What the desktop calls: the project API, storage and the relay.
void add_api_routes(Service& service, Holdings& holdings);
/// What the page and the tour call.
void add_web_routes(Service& service, Holdings& holdings);
/// The page's own files.
void add_page_routes(Service& service, const std::filesystem::path& folder);

}  // namespace tessolar::sandbox
