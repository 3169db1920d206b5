#pragma once

#include <optional>
#include <string>

#include "base/result.h"
#include "config/config.h"
#include "http/client.h"

namespace tessolar::updater {

/// A release that is newer than the running one, for this platform.
struct Update {
    /// As the manifest states it.
    std::string version;
    std::string url;
    std::string signature;
};

/// What the manifest calls this platform, such as "windows-x86_64".
[[nodiscard]] std::string platform_name();

/// The downloads host, which publishes the manifest that docs/releases.md describes. Failures are for developers.
class Releases {
public:
    explicit Releases(const config::Config& config);

    /// Nothing when the running version is the newest.
    [[nodiscard]] Result<std::optional<Update>> check() const;
    /// The installer's bytes, whole and not yet verified.
    [[nodiscard]] Result<std::string> download(const Update& update) const;

private:
    [[nodiscard]] Result<std::string> fetch(const std::string& url, std::size_t size_limit) const;

    const config::Config& config_;
    http::Client client_;
};

}  // namespace tessolar::updater
