#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "collab/collab.h"
#include "flows/service_program.h"
#include "os/credential_store.h"
#include "transfer/computer.h"

namespace tessolar::bench {

/// Keeps the sign-in's token for as long as the member is here.
class HeldCredentials final : public os::CredentialStore {
public:
    Result<std::optional<std::string>> credential_read(const std::string& user) override;
    Result<> credential_write(const std::string& user, const std::string& secret) override;
    Result<> credential_delete(const std::string& user) override;

private:
    std::mutex mutex_;
    std::map<std::string, std::string> secrets_;
};

/// One person's computer below the commands, signed in to the service: its own folders below `home`, settings,
/// link and set engine, and a desktop that nobody looks at. No background thread runs, so drafts go up only when a
/// flow sends them.
class Member {
public:
    static Result<std::unique_ptr<Member>> sign_in(const ServiceProgram& service, const Path& home,
                                                   std::string_view name);
    Member(const Path& home, std::string_view name, const std::string& origin);
    Member(const Member&) = delete;
    Member& operator=(const Member&) = delete;
    ~Member();

    [[nodiscard]] Path desk() const { return places.profile / "Desk"; }

    Device device;
    const os::Places places;
    const config::Config config;
    SystemClock clock;
    NoDesktop desktop;
    Threads threads;
    settings::Store settings{places.config};
    HeldCredentials credentials;
    settings::Account account{settings, credentials};
    engine::Engine engine;
    link::LiveLink link{.clock = clock, .threads = threads, .events = desktop, .opener = desktop};
    collab::Collab collab{.places = places,
                          .clock = clock,
                          .threads = threads,
                          .settings = settings,
                          .service = {config, account},
                          .engine = engine,
                          .link = link,
                          .events = desktop,
                          .tray = desktop};
};

}  // namespace tessolar::bench
