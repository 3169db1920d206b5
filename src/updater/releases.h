#pragma once

#include <optional>
#include <string>

#include "base/path.h"
#include "base/result.h"
#include "config/config.h"
#include "http/client.h"

namespace tessolar::updater {

/// A release that is newer than the running one, for this platform, as a manifest signed with the release key offers
/// it.
struct Update {
    std::string version;
    /// Where the installer is: on the update endpoint's host, over https.
    std::string url;
    /// The installer's ".minisig" file, in base64.
    std::string signature;
};

/// What the manifest calls this platform, such as "windows-x86_64".
[[nodiscard]] std::string platform_name();

/// The trusted comment that the signature of the update's installer has to carry: "Tessolar 0.6.0 windows-x86_64".
/// It ties the signed file to the version that the user is offered.
[[nodiscard]] std::string installer_comment(const Update& update);

/// The downloads host, which publishes the manifest that docs/releases.md describes. Failures are for developers.
class Releases {
public:
    explicit Releases(const config::Config& config);

    /// Nothing when the running version is the newest.
    [[nodiscard]] Result<std::optional<Update>> check() const;
    /// Writes the installer to `file`, which is not yet verified.
    [[nodiscard]] Result<> download(const Update& update, const Path& file) const;

private:
    [[nodiscard]] Result<std::string> fetch(const std::string& url, std::size_t size_limit) const;

    const config::Config& config_;
    http::Client client_;
};

}  // namespace tessolar::updater
