#pragma once

#include <mutex>
#include <string>

#include "sandbox/service/service.h"

namespace tessolar::sandbox {

/// What the maker of a release puts on the downloads host. The host has no key: whoever publishes a release signs it.
struct Release {
    /// The text of "latest.json", and the content of its ".minisig" file.
    std::string manifest;
    std::string manifest_signature;
    std::string installer;
    /// The installer is served with one byte changed.
    bool damaged = false;
    /// Until then, the host answers 404 for the manifest.
    bool offered = true;
};

/// The downloads host: the update manifest at "/desktop/latest.json" with its signature beside it, and the installer
/// at "/desktop/installer".
class Downloads {
public:
    explicit Downloads(Service& service);

    [[nodiscard]] std::string manifest_url() const { return origin_ + "/desktop/latest.json"; }
    void publish(Release release);

private:
    [[nodiscard]] Release published() const;

    std::string origin_;
    mutable std::mutex mutex_;
    Release release_{.offered = false};
};

}  // namespace tessolar::sandbox
