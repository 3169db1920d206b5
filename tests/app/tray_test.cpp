#include <gmock/gmock.h>

#include "app/support/whole_computer.h"
#include "app/tray_menu.h"

namespace tessolar::test {
namespace {

using enum drive::MountState::Kind;
using testing::ElementsAre;
using testing::IsSupersetOf;

/// A separator is "-", and what cannot be chosen stands in brackets.
std::vector<std::string> lines_of(const desktop::TrayMenu& menu) {
    std::vector<std::string> lines;
    for (const auto& item : menu) {
        lines.push_back(item.is_separator() ? "-" : item.enabled ? item.text : "(" + item.text + ")");
    }
    return lines;
}

TEST(Tray, StartsSignedOut) {
    WholeComputer computer;
    computer.start();

    EXPECT_THAT(lines_of(computer.tray_menu()),
                ElementsAre("(Signed out)", "(Shared projects are up to date)", "-", "(Open Tessolar folder)",
                            "(Open Inbox)", "Open Tessolar", "Mount", "-", "Settings", "Check for updates…", "Quit"));
}

TEST(Tray, FollowsTheDrive) {
    const auto menu_for = [](const drive::MountState& state) {
        return lines_of(app::tray_menu({.drive = state, .signed_in = true}));
    };
    EXPECT_THAT(menu_for({idle}), IsSupersetOf({"(Not mounted)", "Mount", "(Open Inbox)"}));
    EXPECT_THAT(menu_for({connecting}), IsSupersetOf({"(Connecting…)", "Dismount", "(Open Inbox)"}));
    EXPECT_THAT(menu_for({mounted}), IsSupersetOf({"(Mounted)", "Dismount", "Open Inbox", "Open Tessolar folder"}));
    EXPECT_THAT(menu_for({failed, "No luck."}), IsSupersetOf({"(No luck.)", "Mount", "(Open Inbox)"}));
    EXPECT_THAT(menu_for({signed_out}), IsSupersetOf({"(Signed out)", "Mount", "(Open Inbox)"}));
}

TEST(Tray, ShowsTextsFromAnyThreadAndRefreshesOnlyForNewOnes) {
    WholeComputer computer;
    computer.start();
    auto& tray = computer.modules().tray;
    computer.ui.tray.menus.take();

    tray.set_tray_notice("Storage full");
    tray.set_tray_notice("Storage full");
    tray.set_tray_collab_status("1 project has changes");
    const auto lines = lines_of(computer.tray_menu());
    EXPECT_THAT(std::span(lines).first(4), ElementsAre("(Signed out)", "Storage full", "1 project has changes", "-"));
    EXPECT_EQ(computer.ui.tray.menus.size(), 2U);

    tray.set_tray_notice(std::nullopt);
    EXPECT_EQ(computer.tray_text("limit"), "");
}

TEST(Tray, OpeningTheApplicationLoadsThePageThatIsShownAfresh) {
    WholeComputer computer("https://app.example.test");
    computer.start();

    for (const auto& [shown, route] : std::vector<std::pair<std::string, std::string>>{
             {"https://app.example.test/app/x?tab=a%26b#top", "/app/x?tab=a%26b"},
             {"https://app.example.test/?", "/?"},
             {"https://app.example.test.evil.test/x", "/app"},
             {"tessolar-app://localhost/offline.html?next=%2Fother", "/app"},
         }) {
        computer.ui.main_window.urls.push_back(shown);
        computer.choose_in_tray("open_app");
        EXPECT_EQ(computer.route(), route);
    }
    computer.choose_in_tray("settings");
    EXPECT_EQ(computer.route(), "/app/settings/desktop");
}

}  // namespace
}  // namespace tessolar::test
