#pragma once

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

class NoCredentials final : public os::CredentialStore {
public:
    Result<std::optional<std::string>> credential_read(const std::string& /*user*/) override { return std::nullopt; }
    Result<> credential_write(const std::string& /*user*/, const std::string& /*secret*/) override { return {}; }
    Result<> credential_delete(const std::string& /*user*/) override { return {}; }
};

/// As much of a computer as a transfer needs, on the real clock. Its settings and sign-in are never read.
struct Computer {
    explicit Computer(const std::string& origin = {}) : config{.web_app_origin = origin} {}

    config::Config config;
    os::Places places;
    SystemClock clock;
    NoDesktop desktop;
    Threads threads;
    settings::Store settings{places.config};
    NoCredentials credentials;
    settings::Account account{settings, credentials};
    engine::Engine engine{{}, clock};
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
