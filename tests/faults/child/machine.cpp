#include "faults/child/machine.h"

#include <cstdio>

#include "base/format.h"
#include "base/support/locations.h"

namespace tessolar::test {

os::Places places_below(const Path& home, std::string_view user_name) {
    return {.profile = home,
            .documents = home / "Documents",
            .config = home / "config",
            .data = home / "data",
            .local_data = home / "local",
            .roaming = home / "roaming",
            .program_data = home / "ProgramData",
            .program_files_x86 = home / "Programs",
            .temporary = home / "tmp",
            .program_folder = built_program("tessolar-engine").parent_path(),
            .computer_name = std::string(user_name)};
}

Machine::Machine(const Identity& identity, WallTime now)
    : places(places_below(identity.home, identity.name)),
      config{.web_app_origin = identity.origin},
      user(places.config, identity.email, identity.token),
      threads([](std::string_view job, const std::exception_ptr& fault) {
          std::fputs(formatted("{}: {}\n", job, describe_fault(fault)).c_str(), stderr);
      }) {
    clock.set_wall_time(now);
}

Machine::~Machine() {
    engine.stop_engine();
    threads.stop_and_join();
}

}  // namespace tessolar::test
