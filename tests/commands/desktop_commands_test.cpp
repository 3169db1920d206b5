/*
 * Checks what the page learns about the computer it runs on, and the switch that keeps the window
 * on top. Each test changes the fakes behind a whole computer, then reads the answer, as raw text
 * where key order matters and parsed elsewhere.
 */
#include <gmock/gmock.h>

#include "app/support/whole_computer.h"
#include "base/support/results.h"
#include "json/read.h"

namespace tessolar::test {
namespace {

using json::Object;

TEST(DesktopCommands, DesktopInfoDescribesAFreshComputer) {
    WholeComputer computer;
    // An empty name from the system is answered as "This computer".
    computer.places.computer_name = "";
    computer.start();

    const auto text = must(computer.begin_invoke("desktop_info").get());
    EXPECT_THAT(text,
                testing::StartsWith(
                    R"({"platform":"windows","version":"0.5.7","computerName":"This computer","mount":"unmounted",)"
                    R"("mountError":null,"location":null,"defaultLocation":"P:","autostart":false,)"
                    R"("crashReports":true,"hasToken":false,"deviceId":null,"commands":["desktop_info",)"));
    EXPECT_THAT(text, testing::EndsWith(R"("set_crash_reports"]})"));
    // The count covers the whole command list, so adding or removing a command means changing it
    // here.
    EXPECT_EQ(must(json::parse(text))["commands"].elements().size(), 44U);
    EXPECT_EQ(must(computer.begin_invoke("access_ask").get()), R"({"needed":false,"granted":true})");
}

TEST(DesktopCommands, DesktopInfoFollowsTheSystemRatherThanTheSettings) {
    WholeComputer computer;
    computer.start();
    must(computer.invoke("set_autostart", Object{{"on", true}}));
    EXPECT_EQ(must(computer.invoke("desktop_info"))["autostart"], true);

    // Removes the login entry behind the program's back. The saved setting still says on, but the
    // answer must follow the system and say false.
    computer.login_entry.present = false;
    computer.sign_in();
    // Reads fail only after the sign-in, and hasToken must stay true: an unreadable credential is
    // not reported as a missing one.
    computer.credentials.reads_fail = true;
    const auto info = must(computer.invoke("desktop_info"));
    EXPECT_EQ(info["autostart"], false);
    EXPECT_EQ(info["hasToken"], true);
    EXPECT_EQ(info["deviceId"], "device-1");
    EXPECT_EQ(info["computerName"], "STUDIO");
}

TEST(DesktopCommands, PanelModeAnswersAnEmptyObjectOrWhyNot) {
    WholeComputer computer;
    computer.start();
    EXPECT_EQ(must(computer.invoke("set_panel_mode", Object{{"on", true}})), Object{});
    EXPECT_TRUE(computer.ui.main_window.always_on_top);

    computer.ui.main_window.cannot_stay_on_top = true;
    EXPECT_EQ(failure_of(computer.invoke("set_panel_mode", Object{{"on", true}})), "Could not change the window.");
}

}  // namespace
}  // namespace tessolar::test
