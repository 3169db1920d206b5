#pragma once

#include <memory>
#include <string_view>

#include "flows/service_program.h"
#include "transfer/computer.h"

namespace tessolar::bench {

/// One person's computer, signed in to the service, with its own folders below `home` and the set engine that was
/// built beside this program. Drafts go up only when a flow sends them.
class Member : public Computer {
public:
    static Result<std::unique_ptr<Member>> sign_in(const ServiceProgram& service, const Path& home,
                                                   std::string_view name);
    Member(const Path& home, std::string_view name, const std::string& origin);

    [[nodiscard]] Path desk() const { return places.profile / "Desk"; }

    Device device;
};

}  // namespace tessolar::bench
