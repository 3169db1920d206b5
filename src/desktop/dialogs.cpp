/*
 * Turns dialogs that open without waiting into blocking calls: each shares a Reply with the
 * toolkit and waits on it.
 */
#include "desktop/dialogs.h"

namespace tessolar::desktop {

bool Dialogs::show_message(const Message& message) {
    const Reply<bool> reply;
    // With a stop already requested nothing is opened, and the wait below ends at once without an
    // answer.
    if (!stop_requested()) open_message(message, reply);
    return reply.wait().value_or(false);
}

std::optional<std::filesystem::path> Dialogs::choose_file(const FileChoice& choice) {
    const PathReply reply;
    if (!stop_requested()) open_file_chooser(choice, reply);
    // The outer optional is empty after a stop, the inner one after a dialog closed without a
    // choice; both become nullopt.
    return reply.wait().value_or(std::nullopt);
}

std::optional<std::filesystem::path> Dialogs::choose_folder(const std::string& title) {
    const PathReply reply;
    if (!stop_requested()) open_folder_chooser(title, reply);
    return reply.wait().value_or(std::nullopt);
}

}  // namespace tessolar::desktop
