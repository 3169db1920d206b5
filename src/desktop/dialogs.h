#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "desktop/reply.h"

namespace tessolar::desktop {

enum class MessageKind { information, warning };

struct Message {
    std::string title;
    /// Plain text, never markup: it may hold file names and texts of the service.
    std::string text;
    MessageKind kind = MessageKind::information;
    std::string accept_label = "OK";
    /// Empty for a box with one button.
    std::string cancel_label{};

    bool operator==(const Message&) const = default;
};

struct FileChoice {
    std::string title;
    std::string filter_name;
    /// Without the dot.
    std::string extension;

    bool operator==(const FileChoice&) const = default;
};

/// Native dialogs that belong to no window. Each call blocks its thread, which must not be the main one, until the
/// user has answered. When the application exits meanwhile, the call returns as if the dialog had been closed.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    /// True when the user chose the accepting button.
    bool show_message(const Message& message);
    /// Nothing when the dialog was closed without a choice, or the choice is not a local path.
    [[nodiscard]] std::optional<std::filesystem::path> choose_file(const FileChoice& choice);
    [[nodiscard]] std::optional<std::filesystem::path> choose_folder(const std::string& title);

protected:
    using PathReply = Reply<std::optional<std::filesystem::path>>;

    // A toolkit supplies these three. They are called on the waiting thread, open the dialog without waiting for it,
    // and give the reply when it closes. Several dialogs may be open at once.
    virtual void open_message(const Message& message, Reply<bool> reply) = 0;
    virtual void open_file_chooser(const FileChoice& choice, PathReply reply) = 0;
    virtual void open_folder_chooser(const std::string& title, PathReply reply) = 0;
};

}  // namespace tessolar::desktop
