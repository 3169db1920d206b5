#pragma once

#include <memory>

#include "app/platform.h"
#include "config/config.h"

namespace tessolar::app {

/// The real computer: its folders, environment, clock and stores. Making one also sets up crash reporting, which may
/// start a thread, so a `main` makes it first, after only what must happen while the process has one thread. There is
/// one for the whole process.
class Host {
public:
    Host(config::Config config, int argc, char** argv);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    [[nodiscard]] Platform platform();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace tessolar::app
