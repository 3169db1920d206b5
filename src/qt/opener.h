#pragma once

#include "desktop/opener.h"

namespace tessolar::qt {

/// Asks the system on the calling thread: Windows can take seconds to start Live, and the windows must not wait.
class Opener final : public desktop::Opener {
public:
    Result<void> open_path(const std::filesystem::path& path) override;
    Result<void> open_url(const std::string& url) override;
};

}  // namespace tessolar::qt
