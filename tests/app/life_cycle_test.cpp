/*
 * Follows the application from its start to its end on a simulated computer, whose window, tray,
 * dialogs and credential store the tests can inspect or make fail. A start has two halves,
 * `open_window` and then `finish_setup`, and some tests run only the first to see what must be
 * ready by then. Calls into the running application go through `on_main`.
 */
#include <gmock/gmock.h>

#include "app/support/whole_computer.h"
#include "base/support/results.h"
#include "os/support/temp_folder.h"

namespace tessolar::test {
namespace {

using app::Application;
using Words = std::vector<std::string>;

const std::string project = "12345678-9abc-def0-1234-56789abcdef0";
const std::string share_link = "tessolar://open/" + project;

TEST(StartUp, OpensTheStartPageWithTheOriginAndTheRoute) {
    WholeComputer computer("https://app.example.test");
    computer.start();

    // The origin is percent-encoded, "://" becoming "%3A%2F%2F", so that it stays one value of the
    // query.
    EXPECT_THAT(computer.ui.main_window.urls,
                testing::ElementsAre("tessolar-app://localhost/offline.html?portal=https%3A%2F%2Fapp.example.test"
                                     "&next=%2Fdesktop%2Fsetup"));
}

TEST(StartUp, ChoosesTheFirstPageAndStaysHiddenOnlyAtASignedInLogin) {
    struct Case {
        bool signed_in;
        Words arguments;
        std::string route;
        bool visible;
    };
    // Only the exact word "--autostart" hides the window, in any place among the arguments, and
    // only when signed in. A share link counts only as the sole argument: with "more" behind it
    // the start goes to "/app". "\xFF" is not valid UTF-8 and must do no harm.
    for (const auto& [signed_in, arguments, route, visible] : {
             Case{false, {"--autostart"}, "/desktop/setup", true},
             Case{false, {share_link}, "/desktop/setup", true},
             Case{true, {}, "/app", true},
             Case{true, {"other", "--autostart"}, "/app", false},
             Case{true, {"--Autostart", "--autostart=1", "\xFF"}, "/app", true},
             Case{true, {share_link}, "/app/shared/" + project, true},
             Case{true, {share_link, "more"}, "/app", true},
         }) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        WholeComputer computer;
        if (signed_in) computer.sign_in();
        // Added behind the arguments that the computer already has, not in their place.
        computer.launch.arguments.insert(computer.launch.arguments.end(), arguments.begin(), arguments.end());
        computer.start();

        EXPECT_EQ(computer.route(), route);
        EXPECT_EQ(computer.ui.main_window.visible, visible);
        EXPECT_EQ(computer.login_entry.present, signed_in) << "only a signed-in start registers itself";
    }
}

TEST(StartUp, TakesAFailingCredentialStoreForASignInAndFollowsTheStoredWish) {
    WholeComputer computer;
    computer.sign_in();
    must(settings::Store(computer.places.config).set_autostart_setting(false));
    // The login entry is there beforehand, so its absence at the end shows that the start removed
    // it, as the stored setting asks.
    computer.credentials.reads_fail = computer.login_entry.present = true;
    computer.start();

    EXPECT_EQ(computer.route(), "/app");
    EXPECT_FALSE(computer.login_entry.present);
}

TEST(StartUp, FailsWithoutAWindowOrATrayAndThenStartsNothing) {
    for (const bool window_fails : {true, false}) {
        WholeComputer computer;
        // Signed in, because only then would a complete start register the login entry. Its
        // absence below therefore tells that the start stopped early.
        computer.sign_in();
        (window_fails ? computer.ui.main_window.cannot_be_created : computer.ui.tray.cannot_be_created) = true;

        EXPECT_FALSE(computer.try_start());
        EXPECT_FALSE(computer.login_entry.present);
    }
}

TEST(StartUp, LeavesTheTrayAndTheBackgroundWorkUntilThePageHasShown) {
    WholeComputer computer;
    computer.sign_in();
    // Only the first half of the start: the window exists, but there is no tray menu and no login
    // entry yet.
    must(computer.open_window());
    EXPECT_TRUE(computer.ui.main_window.created);
    EXPECT_EQ(computer.ui.tray.menus.size(), 0U);
    EXPECT_FALSE(computer.login_entry.present);

    must(computer.on_main(std::mem_fn(&Application::finish_setup)));
    EXPECT_GT(computer.ui.tray.menus.size(), 0U);
    EXPECT_TRUE(computer.login_entry.present);
}

TEST(StartUp, TakesUpWhatTheLastRunLeftBeforeThePageCanUseAProject) {
    WholeComputer computer;
    computer.start();
    // The first run records a write of its own and ends; the folders stay for the second run.
    const auto set = put_file(computer.places.data / "Night Drive.als", "the set that this run wrote");
    computer.on_main([&](Application& application) {
        application.modules().link.own_writes.record(set);
        return true;
    });
    computer.stop();

    // `finish_setup` is left out on purpose, because the record must already be back when the page
    // opens.
    must(computer.open_window());
    EXPECT_TRUE(
        computer.on_main([&](Application& application) { return application.modules().link.own_writes.holds(set); }));
}

TEST(Running, ClosingHidesAndTheTrayBringsTheWindowBackAsItWas) {
    WholeComputer computer;
    computer.start();
    auto& window = computer.ui.main_window;

    computer.on_main(std::mem_fn(&Application::on_main_close_request));
    EXPECT_FALSE(window.visible);
    // No exit was asked of the loop, so closing has only hidden the window.
    EXPECT_EQ(computer.ui.loop.exits.size(), 0U);

    window.minimized = true;
    computer.on_main(std::mem_fn(&Application::on_tray_left_click));
    EXPECT_TRUE(window.focused);
    // Still the one address from the start: the page was not loaded again and keeps its state.
    EXPECT_EQ(window.urls.size(), 1U);
}

TEST(Running, ASecondStartShowsTheWindowAndOpensItsLinkWhenSignedIn) {
    WholeComputer computer;
    computer.start();
    // Hides the window before each second start, so that there is something to bring back. The
    // first argument stands for the program's name, as on a real command line.
    const auto start_again = [&](const Words& arguments) {
        computer.on_main([&](Application& application) {
            application.on_main_close_request();
            EXPECT_TRUE(application.on_second_start(arguments));
        });
        EXPECT_TRUE(computer.ui.main_window.focused);
        return computer.route();
    };

    // Signed out, the link is ignored and the setup page stays.
    EXPECT_EQ(start_again({"tessolar", share_link}), "/desktop/setup");
    computer.sign_in();
    // Signed in now, but "other" makes the link one of two arguments, so the page does not change.
    EXPECT_EQ(start_again({"tessolar", "other", share_link}), "/desktop/setup");
    EXPECT_EQ(start_again({"tessolar", share_link}), "/app/shared/" + project);
}

TEST(Running, OnlyWebAddressesEverReachTheSystem) {
    WholeComputer computer("https://app.example.test");
    computer.start();

    computer.on_main([](Application& application) {
        // True lets the window load the address itself; false keeps it out, whether or not the
        // browser gets it.
        EXPECT_TRUE(application.on_main_navigation("https://app.example.test/stays"));
        EXPECT_FALSE(application.on_main_navigation("https://other.test/leaves"));
        EXPECT_FALSE(application.on_main_navigation("file:///C:/run.exe"));
        // A new window goes to the browser even for the application's own origin.
        application.on_main_new_window("https://app.example.test/new");
        application.on_main_new_window("ms-msdt:/id");
    });
    computer.stop();

    // Neither the file nor the "ms-msdt" address is in the list, nor the one that stayed in the
    // window. The order of the others does not matter.
    EXPECT_THAT(computer.ui.opener.urls.all(),
                testing::UnorderedElementsAre("https://other.test/leaves", "https://app.example.test/new"));
}

TEST(Ending, QuitEndsTheLoopAndTheExitWaitsForNoDialogAndAnswersNobody) {
    WholeComputer computer;
    computer.ui.dialogs.away = true;
    computer.start();
    auto answer = computer.begin_invoke("collab_choose_set");
    // Waits until the file chooser is open, so that the quit really meets a dialog nobody has
    // answered.
    ASSERT_EQ(computer.ui.dialogs.file_choosers.wait_for(1).size(), 1U);

    computer.choose_in_tray("quit");
    EXPECT_EQ(computer.ui.loop.exits.wait_for(1).size(), 1U);
    EXPECT_EQ(computer.stop(), app::Afterwards::exit);
    computer.ui.loop.settle();
    // The promise was destroyed without a value, so the waiting call gets a broken promise and not
    // a made-up answer.
    EXPECT_THROW(std::ignore = answer.get(), std::future_error);
}

TEST(Ending, ASecondStartDuringQuitIsLeftToTheNextInstance) {
    WholeComputer computer;
    computer.start();
    // Hidden first, so that the last check can tell whether the second start brought the window
    // back.
    computer.on_main(std::mem_fn(&Application::on_main_close_request));

    computer.choose_in_tray("quit");
    ASSERT_EQ(computer.ui.loop.exits.wait_for(1).size(), 1U);
    // False means that this instance, which is already ending, has not taken the start over.
    computer.on_main([](Application& application) { EXPECT_FALSE(application.on_second_start(Words{"tessolar"})); });
    EXPECT_FALSE(computer.ui.main_window.visible);
}

TEST(Ending, NoDriveStartsOnceQuitHasBegun) {
    WholeComputer computer;
    computer.sign_in();
    // With the drive stored as dismounted, the start does not mount it, so any preparation counted
    // below would come from the call after the quit.
    must(settings::Store(computer.places.config).set_dismounted());
    computer.start();

    computer.choose_in_tray("quit");
    ASSERT_EQ(computer.ui.loop.exits.wait_for(1).size(), 1U);
    // The call itself succeeds; what it must not do is mount.
    must(computer.invoke("mount", json::Object{{"location", "Q:"}}));
    EXPECT_EQ(computer.modules().drive.manager.mount_state(), drive::MountState{drive::MountState::Kind::idle});
    // Not even a first step was taken, which an idle state alone would not show.
    EXPECT_EQ(computer.drive_letters.preparations, 0);
}

}  // namespace
}  // namespace tessolar::test
