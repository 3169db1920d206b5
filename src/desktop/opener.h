#pragma once

#include <filesystem>
#include <string>

#include "base/result.h"

namespace tessolar::desktop {

/// Hands something to the program that the system has for it. Callable from any thread; returns when the system has
/// taken the request, not when the other program is ready.
class Opener {
public:
    virtual ~Opener() = default;

    /// A set opens in Live, a folder in the file manager.
    virtual Result<> open_path(const std::filesystem::path& path) = 0;
    /// An http or https address opens in the default browser.
    virtual Result<> open_url(const std::string& url) = 0;
};

}  // namespace tessolar::desktop
