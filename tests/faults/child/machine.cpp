#include "faults/child/machine.h"

#include <cstdio>

#include "base/format.h"
#include "base/support/locations.h"

namespace tessolar::test {

Machine::Machine(const Identity& identity, WallTime now)
    : places(places_below(identity.home, identity.name, built_program("tessolar-engine").parent_path())),
      config{.web_app_origin = identity.origin},
      user(places.config, identity.email, identity.token),
      threads([](std::string_view job, const std::exception_ptr& fault) {
          std::fputs(formatted("{}: {}\n", job, describe_fault(fault)).c_str(), stderr);
      }) {
    clock.set_wall_time(now);
    // As the program does, so that a run that follows knows which sets the earlier one wrote.
    link.own_writes.keep_in(places.data / "own-writes.json");
}

Machine::~Machine() {
    engine.stop_engine();
    threads.stop_and_join();
}

}  // namespace tessolar::test
