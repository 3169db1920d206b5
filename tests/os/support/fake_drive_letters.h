#pragma once

#include <atomic>
#include <string>
#include <tuple>
#include <utility>

#include "os/drive_letters.h"
#include "os/file_system.h"

namespace tessolar::test {

/// A letter is in use while its folder exists: to mount is to create that.
class FakeDriveLetters : public os::DriveLetters {
public:
    explicit FakeDriveLetters(Path folder) : folder_(std::move(folder)) {}

    std::atomic<bool> has_driver = true;
    std::atomic<bool> listable = true;
    /// Someone else takes the letter the moment that it is released.
    std::atomic<bool> stays_in_use = false;

    std::atomic<int> preparations = 0;
    mutable std::atomic<int> listings = 0;

    [[nodiscard]] bool driver_installed() const override { return has_driver; }
    [[nodiscard]] Path root(char letter) const override { return folder_ / std::string{letter}; }
    [[nodiscard]] std::string mount_point(char letter) const override { return to_text(root(letter)); }
    [[nodiscard]] bool in_use(char letter) const override { return os::is_folder(root(letter)); }

    [[nodiscard]] bool can_list(char letter) const override {
        const bool listed = listable && in_use(letter);
        ++listings;
        return listed;
    }

    Result<void, os::Error> prepare(char /*letter*/) override {
        ++preparations;
        return {};
    }

    void release(char letter) override {
        if (!stays_in_use) std::ignore = os::remove_tree(root(letter));
    }

private:
    Path folder_;
};

}  // namespace tessolar::test
