#pragma once

#include <QMenu>
#include <QSystemTrayIcon>
#include <map>
#include <string>

#include "app/application.h"
#include "desktop/tray_view.h"

namespace tessolar::qt {

class TrayView final : public desktop::TrayView {
public:
    explicit TrayView(app::Application& application) : application_(application) {}

    Result<void> create() override;
    void show_menu(const desktop::TrayMenu& menu) override;

private:
    QAction* action_for(const std::string& id);

    app::Application& application_;
    QMenu menu_;
    /// By id. They are changed in place and never deleted, because one of them may be in the middle of being chosen.
    std::map<std::string, QAction*> actions_;
    QSystemTrayIcon icon_;
};

}  // namespace tessolar::qt
