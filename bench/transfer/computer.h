#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "collab/collab.h"
#include "os/credential_store.h"

namespace tessolar::bench {

/// A desktop that nobody looks at.
class NoDesktop final : public desktop::Events, public desktop::Opener, public desktop::TrayTexts {
public:
    void emit_json(std::string_view /*event*/, std::string /*payload*/) override {}
    Result<> open_path(const Path& /*path*/) override { return {}; }
    Result<> open_url(const std::string& /*url*/) override { return {}; }
    void set_tray_notice(std::optional<std::string> /*notice*/) override {}
    void set_tray_collab_status(std::optional<std::string> /*status*/) override {}
    void post_tray_refresh() override {}
};

/// Keeps a sign-in's token for as long as the computer is here.
class HeldCredentials final : public os::CredentialStore {
public:
    Result<std::optional<std::string>> credential_read(const std::string& user) override;
    Result<> credential_write(const std::string& user, const std::string& secret) override;
    Result<> credential_delete(const std::string& user) override;

private:
    std::mutex mutex_;
    std::map<std::string, std::string> secrets_;
};

/// A computer below the commands, on the real clock, whose desktop nobody looks at. No background thread runs unless a
/// flow starts one. A transfer needs no more than its defaults: no folders, no sign-in, and an engine never asked.
struct Computer {
    explicit Computer(const std::string& origin = {}, os::Places where = {})
        : places(std::move(where)), config{.web_app_origin = origin} {}
    Computer(const Computer&) = delete;
    Computer& operator=(const Computer&) = delete;
    /// The threads go first, since they may use everything else.
    ~Computer();

    const os::Places places;
    const config::Config config;
    SystemClock clock;
    NoDesktop desktop;
    Threads threads;
    settings::Store settings{places.config};
    HeldCredentials credentials;
    settings::Account account{settings, credentials};
    engine::Engine engine{{.program_folder = places.program_folder}, clock};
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
    service::ApiClient client{config.web_app_origin, "Basic", collab.service.http};
};

}  // namespace tessolar::bench
