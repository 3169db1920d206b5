#include <gmock/gmock.h>

#include "app/support/whole_computer.h"
#include "base/encoding.h"
#include "base/support/eventually.h"
#include "base/support/results.h"
#include "os/file_system.h"
#include "sandbox/service/downloads.h"
#include "updater/support/signed_installer.h"

namespace tessolar::test {
namespace {

struct UpdatingTheApplication : testing::Test {
    void start_with_update_signed_by(const char* signature) {
        downloads.publish({"0.6.0", updater::platform_name(), installer_bytes(), minisign_file(signature)});
        computer.config.update_endpoint = downloads.manifest_url();
        computer.config.update_public_key = to_base64(minisign_file("release.pub"));
        computer.ui.dialogs.accepts = true;
        computer.start();
    }

    sandbox::Service service;
    sandbox::Downloads& downloads = service.add<sandbox::Downloads>();
    WholeComputer computer;
};

TEST_F(UpdatingTheApplication, TheCommandInstallsAndTheApplicationMakesWay) {
    start_with_update_signed_by("release.minisig");
    EXPECT_TRUE(must(computer.invoke("check_for_updates")).is_null());

    ASSERT_EQ(computer.ui.loop.exits.wait_for(1).size(), 1U);
    EXPECT_EQ(failure_of(computer.modules().engine.run_engine({"fingerprint", "any.als"})),
              "Tessolar is closing, so the set engine has stopped.");
    EXPECT_EQ(computer.stop(), app::Afterwards::exit);
    EXPECT_TRUE(eventually([&] { return os::exists(computer.places.local_data / "update" / "installed.txt"); }));
}

TEST_F(UpdatingTheApplication, TheTrayChecksTooAndAFailedInstallRestarts) {
    start_with_update_signed_by("other.minisig");
    computer.choose_in_tray("check_updates");

    ASSERT_EQ(computer.ui.loop.exits.wait_for(1).size(), 1U);
    EXPECT_EQ(computer.stop(), app::Afterwards::restart);
}

}  // namespace
}  // namespace tessolar::test
