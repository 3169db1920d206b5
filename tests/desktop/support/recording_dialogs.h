#pragma once

#include <atomic>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "desktop/dialogs.h"
#include "desktop/support/recorded.h"

namespace tessolar::test {

/// A user who answers every dialog at once, by closing it unless told otherwise.
class RecordingDialogs : public desktop::Dialogs {
public:
    Recorded<desktop::Message> messages;
    Recorded<desktop::FileChoice> file_choosers;
    Recorded<std::string> folder_choosers;

    /// Message boxes are answered with their accepting button.
    std::atomic<bool> accepts = false;
    /// Dialogs are left open. A message box can then be answered through `open_messages`.
    std::atomic<bool> away = false;
    Recorded<desktop::Reply<bool>> open_messages;

    /// What is chosen in file and folder dialogs from now on.
    void will_choose(std::optional<std::filesystem::path> path) {
        const std::scoped_lock lock(mutex_);
        choice_ = std::move(path);
    }

private:
    void open_message(const desktop::Message& message, desktop::Reply<bool> reply) override {
        if (away) {
            open_messages.add(reply);
        } else {
            reply.give(accepts);
        }
        messages.add(message);
    }

    void open_file_chooser(const desktop::FileChoice& choice, PathReply reply) override {
        choose(reply);
        file_choosers.add(choice);
    }

    void open_folder_chooser(const std::string& title, PathReply reply) override {
        choose(reply);
        folder_choosers.add(title);
    }

    void choose(const PathReply& reply) {
        const std::scoped_lock lock(mutex_);
        if (!away) reply.give(choice_);
    }

    std::mutex mutex_;
    std::optional<std::filesystem::path> choice_;
};

}  // namespace tessolar::test
