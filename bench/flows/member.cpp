#include "flows/member.h"

#include "base/text.h"
#include "os/environment.h"

namespace tessolar::bench {
namespace {

os::Places places_below(const Path& home, std::string_view name) {
    const auto program = os::program_path().value_or(Path());
    return {.profile = home,
            .documents = home / "Documents",
            .config = home / "config",
            .data = home / "data",
            .local_data = home / "local",
            .roaming = home / "roaming",
            .program_data = home / "ProgramData",
            .program_files_x86 = home / "Programs",
            .temporary = home / "tmp",
            .program = program,
            .program_folder = program.parent_path(),
            .computer_name = std::string(name)};
}

}  // namespace

Result<std::unique_ptr<Member>> Member::sign_in(const ServiceProgram& service, const Path& home,
                                                std::string_view name) {
    TRY_ASSIGN(const auto device, service.sign_in(formatted("{}@example.test", to_ascii_lower(name)), name));
    auto member = std::make_unique<Member>(home, name, service.origin());
    member->device = device;
    TRY(member->account.store_sign_in({device.email, device.token}, std::string(name)));
    return member;
}

Member::Member(const Path& home, std::string_view name, const std::string& origin)
    : Computer(origin, places_below(home, name)) {}

}  // namespace tessolar::bench
