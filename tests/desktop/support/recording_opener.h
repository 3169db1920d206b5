#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>

#include "desktop/opener.h"
#include "desktop/support/recorded.h"

namespace tessolar::test {

class RecordingOpener : public desktop::Opener {
public:
    /// What has been opened; refusals are left out.
    Recorded<std::filesystem::path> paths;
    Recorded<std::string> urls;

    std::atomic<bool> refuses = false;
    /// Plays the program that gets a path, on the opening thread. Set it before anything is opened.
    std::function<void(const std::filesystem::path&)> on_open_path;

    Result<> open_path(const std::filesystem::path& path) override {
        if (refuses) return fail("No program opens this.");
        if (on_open_path) on_open_path(path);
        paths.add(path);
        return {};
    }

    Result<> open_url(const std::string& url) override {
        if (refuses) return fail("No program opens this.");
        urls.add(url);
        return {};
    }
};

}  // namespace tessolar::test
