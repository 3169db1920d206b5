#pragma once

#include <mutex>
#include <string>

#include "sandbox/service/service.h"

namespace tessolar::sandbox {

struct Release {
    std::string version = "0.0.0";
    std::string platform = "linux-x86_64";
    std::string installer;
    /// The content of a ".minisig" file. The host has no key: whoever publishes a release signs it.
    std::string signature;
    /// The installer is served with one byte changed.
    bool damaged = false;
};

/// The downloads host: the update manifest at "/desktop/latest.json", and the installer at "/desktop/installer".
class Downloads {
public:
    explicit Downloads(Service& service);

    [[nodiscard]] std::string manifest_url() const { return origin_ + "/desktop/latest.json"; }
    void publish(Release release);

private:
    [[nodiscard]] Release published() const;

    std::string origin_;
    mutable std::mutex mutex_;
    Release release_;
};

}  // namespace tessolar::sandbox
