#pragma once

#include <QDialog>
#include <QFileDialog>
#include <QObjectCleanupHandler>

#include "desktop/dialogs.h"
#include "desktop/event_loop.h"

namespace tessolar::qt {

class Dialogs final : public desktop::Dialogs {
public:
    explicit Dialogs(desktop::EventLoop& loop) : loop_(loop) {}

private:
    void open_message(const desktop::Message& message, desktop::Reply<bool> reply) override;
    void open_file_chooser(const desktop::FileChoice& choice, PathReply reply) override;
    void open_folder_chooser(const std::string& title, PathReply reply) override;

    void present_chooser(QFileDialog* chooser, const PathReply& reply);
    /// Shows the dialog beside the other windows, and owns it until it closes.
    void present(QDialog* dialog);

    desktop::EventLoop& loop_;
    QObjectCleanupHandler open_dialogs_;
};

}  // namespace tessolar::qt
