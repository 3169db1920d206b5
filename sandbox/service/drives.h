#pragma once

#include <map>
#include <mutex>
#include <string>

#include "sandbox/service/drive_store.h"
#include "sandbox/service/service.h"

namespace tessolar::sandbox {

/// Every account's drive, with as much of WebDAV as rclone uses, and the change feed:
///
///     auto& stored = service.add<sandbox::Drives>().of("ada@example.test");
class Drives {
public:
    explicit Drives(Service& service);

    DriveStore& of(const std::string& email);

private:
    std::mutex mutex_;
    std::map<std::string, DriveStore> by_email_;
};

}  // namespace tessolar::sandbox
