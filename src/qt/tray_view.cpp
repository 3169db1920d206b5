/*
 * Shows the tray icon and its menu, and reports clicks on either to the application. Each menu
 * update reuses the actions kept by id, and rebuilds the menu only when their selection or order
 * changes.
 */
#include "qt/tray_view.h"

#include <QApplication>

#include "config/config.h"
#include "qt/text.h"

namespace tessolar::qt {

Result<void> TrayView::create() {
    icon_.setIcon(QApplication::windowIcon());
    icon_.setToolTip(to_qt(config::app_name));
    icon_.setContextMenu(&menu_);
    QObject::connect(&icon_, &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger) application_.on_tray_left_click();
    });
    // At login the notification area may not be there yet; Qt adds the icon when it appears.
    icon_.show();
    return {};
}

void TrayView::show_menu(const desktop::TrayMenu& menu) {
    QList<QAction*> wanted;
    int separators = 0;
    for (const auto& item : menu) {
        // Separators are numbered to get ids of their own: the second one is "-2".
        auto* action = action_for(item.is_separator() ? "-" + std::to_string(++separators) : item.id);
        action->setSeparator(item.is_separator());
        // A single "&" would mark a shortcut letter, so "A & B" is passed as "A && B".
        action->setText(to_qt(item.text).replace("&", "&&"));
        action->setEnabled(item.enabled);
        wanted.append(action);
    }
    // Compares pointers, as new texts and states are already in place.
    if (wanted == menu_.actions()) return;
    for (auto* action : menu_.actions()) menu_.removeAction(action);
    menu_.addActions(wanted);
}

QAction* TrayView::action_for(const std::string& id) {
    // A reference into the map, so the assignment below stores the new action.
    auto*& action = actions_[id];
    if (action == nullptr) {
        action = new QAction(&menu_);
        QObject::connect(action, &QAction::triggered, [this, id] { application_.on_tray_menu(id); });
    }
    return action;
}

}  // namespace tessolar::qt
