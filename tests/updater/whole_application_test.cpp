/*
 * Runs the whole application against the downloads host and follows an accepted update to the end
 * of the application. The command and the tray both lead to the same question. A good installer is
 * started and the application exits, while one that has changed since the offer leads to a
 * restart. The configuration is filled in before `start`.
 */
#include <gmock/gmock.h>

#include "app/support/whole_computer.h"
#include "base/encoding.h"
#include "base/support/eventually.h"
#include "base/support/results.h"
#include "os/file_system.h"
#include "sandbox/service/downloads.h"
#include "updater/support/downloads_host.h"

namespace tessolar::test {
namespace {

struct UpdatingTheApplication : testing::Test, DownloadsHost {
    void start_with_update() {
        publish("0.6.0");
        computer.config.update_endpoint = manifest_url();
        computer.config.update_public_key = to_base64(minisign_file("release.pub"));
        computer.config.extra_certificate_authority = authority;
        computer.ui.dialogs.accepts = true;
        computer.start();
    }

    // A member, so it is destroyed before the host that it talks to.
    WholeComputer computer;
};

TEST_F(UpdatingTheApplication, TheCommandInstallsAndTheApplicationMakesWay) {
    start_with_update();
    EXPECT_TRUE(must(computer.invoke("check_for_updates")).is_null());

    ASSERT_EQ(computer.ui.loop.exits.wait_for(1).size(), 1U);
    // By the time the loop is told to exit, the engine already refuses work.
    EXPECT_EQ(failure_of(computer.modules().engine.run_engine({"fingerprint", "any.als"})),
              "Tessolar is closing, so the set engine has stopped.");
    EXPECT_EQ(computer.stop(), app::Afterwards::exit);
    EXPECT_TRUE(eventually([&] { return os::exists(computer.places.local_data / "update" / "installed.txt"); }));
}

TEST_F(UpdatingTheApplication, TheTrayChecksTooAndAFailedInstallRestarts) {
    start_with_update();
    auto& dialogs = computer.ui.dialogs;
    // Overrides the consent given in `start_with_update`, so the question stays open while the
    // installer is overwritten.
    dialogs.away = true;
    computer.choose_in_tray("check_updates");

    const auto question = dialogs.open_messages.wait_for(1).at(0);
    // The installer changes once it has been offered.
    put_file(computer.places.local_data / "update" / formatted("Tessolar-update{}", os::program_suffix), "other");
    question.give(true);
    // The second message reports the failed install, and answering it lets the application
    // restart.
    dialogs.open_messages.wait_for(2).at(1).give(true);

    ASSERT_EQ(computer.ui.loop.exits.wait_for(1).size(), 1U);
    EXPECT_EQ(computer.stop(), app::Afterwards::restart);
}

}  // namespace
}  // namespace tessolar::test
