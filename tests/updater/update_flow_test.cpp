/*
 * Drives the update flow against a local https host, with recorded dialogs and steps and a clock
 * that the tests move. A test publishes a manifest with its signature and installer, may inject a
 * fault into a route, runs a check directly or on a thread, and then compares the messages, the
 * steps and the installer folder. An offer needs a newer version and valid signatures, and the
 * installer has to match again after the user agrees. While `dialogs.away` is set, a message stays
 * open until the test answers it through `open_messages`.
 */
#include "updater/update_flow.h"

#include <gmock/gmock.h>

#include "base/encoding.h"
#include "base/support/eventually.h"
#include "base/support/test_clock.h"
#include "desktop/support/recording_dialogs.h"
#include "os/environment.h"
#include "os/file_system.h"
#include "sandbox/service/downloads.h"
#include "updater/support/downloads_host.h"

namespace tessolar::test {
namespace {

using desktop::Message;
using desktop::MessageKind;
using testing::ElementsAre;
using testing::IsEmpty;
using enum updater::UpdateFlow::Check;

// The one message that offers an update. The version in it is the manifest's, not the installed
// 0.5.7.
const Message ready{"Update Tessolar",
                    "Tessolar 0.6.0 is ready to install. The drive disconnects for a moment while the app restarts.",
                    MessageKind::information, "Restart now", "Later"};

// The host is a base class and so is built before the members, which lets `config` use its address
// and authority.
struct Updating : testing::Test, DownloadsHost {
    // A check or the loop may still run on `threads`, and `flow`, declared last, would be
    // destroyed first. Joining here ends that work while all the members still exist.
    ~Updating() override { threads.stop_and_join(); }

    /// A silent check shows nothing, and an interactive one this.
    void expect_told_only_when_asked(const std::string& text, MessageKind kind = MessageKind::information) {
        // A check that fails or finds nothing still returns true, as the result tells only whether
        // it ran. `take` empties the record, so the message of the second check is seen alone.
        EXPECT_TRUE(flow.run_update_check(silent));
        EXPECT_THAT(dialogs.messages.take(), IsEmpty());
        EXPECT_TRUE(flow.run_update_check(interactive));
        EXPECT_THAT(dialogs.messages.take(), ElementsAre(Message{"Update Tessolar", text, kind}));
        EXPECT_THAT(steps.all(), IsEmpty());
        EXPECT_FALSE(os::exists(installer_folder));
    }

    void expect_not_offered() {
        // With consent given beforehand, an offer made by mistake would go on to the steps, which
        // are checked to be empty.
        dialogs.accepts = true;
        expect_told_only_when_asked(
            "Tessolar 0.6.0 could not be downloaded. Check your internet connection, then try again.",
            MessageKind::warning);
    }

    void expect_failed_check() {
        expect_told_only_when_asked(
            "Tessolar could not check for updates. Check your internet connection, then try again.");
        // The check has to end at the manifest, before it asks for the installer.
        EXPECT_THAT(service.requests("GET /desktop/installer"), IsEmpty());
    }

    /// The user is asked about a whole and signed installer, which something then writes over before the answer.
    void agree_once_the_installer_has_changed() {
        publish("0.6.0");
        dialogs.away = true;
        flow.spawn_update_check();
        // The question opens once the download is in the folder, so the write below replaces a
        // finished file and does not race with the download.
        const auto question = dialogs.open_messages.wait_for(1).at(0);
        put_file(installer_folder / formatted("Tessolar-update{}", os::program_suffix), "another program");
        question.give(true);
    }

    TempFolder home;
    Path installer_folder = home / "local/update";
    // The published versions are compared with this one: 0.6.0 is newer, while 0.5.6 is not.
    config::Config config{.version = "0.5.7",
                          .update_endpoint = manifest_url(),
                          .update_public_key = to_base64(minisign_file("release.pub")),
                          .download_page = "tessolar.example/download",
                          .extra_certificate_authority = authority};
    TestClock clock;
    RecordingDialogs dialogs;
    Recorded<std::string> steps;
    Threads threads;
    updater::UpdateFlow flow{config,
                             home / "local",
                             dialogs,
                             threads,
                             {
                                 .stop_drive_and_engine = [this] { steps.add("stop"); },
                                 .exit = [this] { steps.add("exit"); },
                                 .restart = [this] { steps.add("restart"); },
                             }};
};

TEST_F(Updating, StartsTheSignedInstallerFromAFreshFolderAfterTheDriveAndTheEngineHaveStopped) {
    // Windows looks for libraries in a program's own folder first, so whatever lies there has to
    // be gone before the installer starts.
    put_file(installer_folder / "version.dll", "planted, for the installer to load");
    publish("0.6.0");
    dialogs.accepts = true;
    flow.run_update_check(silent);

    EXPECT_THAT(dialogs.messages.all(), ElementsAre(ready));
    EXPECT_THAT(steps.all(), ElementsAre("stop", "exit"));
    // The installer is a process of its own, so its note may appear after the check has returned.
    ASSERT_TRUE(eventually([&] { return os::exists(installer_folder / "installed.txt"); }));
    EXPECT_EQ(contents_of(installer_folder / "installed.txt"), "/passive");

    const auto program = formatted("Tessolar-update{}", os::program_suffix);
    // The planted library is gone: only the program and the note that it wrote are left.
    EXPECT_THAT(names_in(installer_folder), ElementsAre(program, "installed.txt"));
    EXPECT_TRUE(contents_of(installer_folder / program) == installer_bytes());
    if (!os::on_windows) {
        EXPECT_EQ(std::filesystem::status(installer_folder).permissions(), std::filesystem::perms::owner_all);
    }
    EXPECT_FALSE(flow.run_update_check(interactive)) << "it would remove the running installer";
}

TEST_F(Updating, AManifestThatTheReleaseKeyDidNotSignIsAFailedCheck) {
    publish("0.6.0", ".json.other.minisig");
    expect_failed_check();

    // The manifest as a stranger wrote it, without any signature.
    publish("relabelled");
    // Only the signature's route fails. The manifest itself is still served, and must not be
    // believed without it.
    service.inject("GET /desktop/latest.json.minisig", sandbox::fault::answer(404, "Not here."), sandbox::always());
    expect_failed_check();
}

TEST_F(Updating, AnInstallerThatIsNotTheOfferedReleaseIsNeverOffered) {
    // Each manifest is signed with the release key, but the installer's signature does not name what it offers.
    for (const char* name : {"relabelled", "unnamed", "other-key", "legacy"}) {
        publish(name);
        dialogs.accepts = true;
        EXPECT_TRUE(flow.run_update_check(silent));
        EXPECT_THAT(dialogs.messages.take(), IsEmpty()) << name;
        EXPECT_THAT(steps.all(), IsEmpty()) << name;
        EXPECT_FALSE(os::exists(installer_folder)) << name;
    }
}

TEST_F(Updating, AChangedByteIsNeverOffered) {
    publish("0.6.0");
    // The manifest and its signature arrive intact, so only the check of the downloaded bytes can
    // stop this.
    service.inject("GET /desktop/installer", sandbox::fault::damage(), sandbox::always());
    expect_not_offered();
}

TEST_F(Updating, AnInstallerFromAnotherHostOrOverPlainHttpIsNeverFetched) {
    for (const char* name : {"elsewhere", "plain-http"}) {
        publish(name);
        expect_failed_check();
    }
    publish("0.6.0");
    // Unlike the two manifests above, this one is accepted and the redirect is refused during the
    // download, hence the other message.
    service.route("GET", "/desktop/installer", [](const sandbox::Request&) {
        return sandbox::Response{.status = 302, .headers = {{"Location", "https://downloads.elsewhere.example/x"}}};
    });
    expect_not_offered();
}

TEST_F(Updating, AnInstallerThatChangesAfterTheOfferStartsNothing) {
    agree_once_the_installer_has_changed();

    const auto text =
        "Tessolar 0.6.0 could not be installed. Download it from tessolar.example/download and replace the app."
        "\n\n(The update does not match its signature.)";
    // The question was the first message, so the failure is the second.
    EXPECT_EQ(dialogs.messages.wait_for(2).at(1), (Message{"Update Tessolar", text, MessageKind::warning}));
    dialogs.open_messages.wait_for(2).at(1).give(true);
    // The drive and the engine have stopped before the failure shows, so the application has to
    // restart rather than carry on.
    EXPECT_THAT(steps.wait_for(2), ElementsAre("stop", "restart"));
    EXPECT_FALSE(os::exists(installer_folder));
}

TEST_F(Updating, ABuildWithoutAKeyOffersNothing) {
    publish("0.6.0");
    config.update_public_key = "";
    expect_failed_check();
}

TEST_F(Updating, AFailedOrCutOffDownloadIsNeverOffered) {
    publish("0.6.0");
    for (const auto& fault : {sandbox::fault::break_off(), sandbox::fault::answer(404, "Not here.")}) {
        // `expect_not_offered` makes two checks, a silent and an interactive one, and each
        // downloads once. Together they use up the fault, so the next round starts without it.
        service.inject("GET /desktop/installer", fault, sandbox::times(2));
        expect_not_offered();
    }
}

TEST_F(Updating, OnlyANewerVersionIsAnUpdate) {
    // These are the same version, an older one, and a pre-release, which ranks below its release:
    // 0.5.7-rc.1 comes before 0.5.7.
    for (const char* version : {"0.5.7", "0.5.6", "0.5.7-rc.1"}) {
        publish(version);
        expect_told_only_when_asked("Tessolar 0.5.7 is the newest version.");
    }
    EXPECT_THAT(service.requests("GET /desktop/installer"), IsEmpty());
}

TEST_F(Updating, ABadManifestIsAFailedCheck) {
    using sandbox::fault::answer;
    publish("0.6.0");
    // In turn: a dropped connection, a server error, and a successful answer that is not JSON.
    for (const auto& fault : {sandbox::fault::drop(), answer(500), answer(200, "<html>")}) {
        // The faults last for ever, so the one of the round before has to be removed first.
        service.clear_faults();
        service.inject("GET /desktop/latest.json", fault, sandbox::always());
        expect_failed_check();
    }
}

TEST_F(Updating, ChecksAfterAMinuteAndSixHoursAfterEachCheckAndOneAtATime) {
    publish("0.6.0");
    dialogs.away = true;
    // Stops a millisecond short of the pause. The first wait makes sure that the loop is already
    // waiting on the clock, or the advance would come too early for it. The second finds it
    // waiting still.
    const auto advance_to_just_before = [&](Duration pause) {
        ASSERT_TRUE(clock.await_waiters());
        clock.advance(pause - 1ms);
        ASSERT_TRUE(clock.await_waiters());
    };
    flow.start_update_loop(clock);

    advance_to_just_before(60s);
    EXPECT_THAT(service.requests(), IsEmpty());
    clock.advance(1ms);
    EXPECT_THAT(dialogs.messages.wait_for(1), ElementsAre(ready));
    // The first check has not ended while its question is open, so a second one is refused.
    EXPECT_FALSE(flow.run_update_check(interactive));

    // This hour passes while the question is open. If the six hours ran from the start of the
    // check, the next one would be due within the advance below, and a second request would show.
    clock.advance(1h);
    dialogs.open_messages.last().value().give(false);
    advance_to_just_before(6h);
    EXPECT_EQ(service.requests("GET /desktop/latest.json").size(), 1U);
    // The last millisecond completes six hours since the answer, and the loop checks again.
    clock.advance(1ms);
    EXPECT_THAT(dialogs.messages.wait_for(2), ElementsAre(ready, ready));
    EXPECT_THAT(steps.all(), IsEmpty());
}

TEST_F(Updating, QuittingAtTheFailureMessageDoesNotRestart) {
    agree_once_the_installer_has_changed();
    dialogs.messages.wait_for(2);

    // The failure message is still open here. Stopping has to end the wait for its answer without
    // taking that as consent to restart.
    threads.stop_and_join();
    EXPECT_THAT(steps.all(), ElementsAre("stop"));
}

TEST_F(Updating, QuittingDuringADownloadWaitsForNothingAndShowsNothing) {
    publish("0.6.0");
    service.inject("GET /desktop/installer", sandbox::fault::stall());
    flow.spawn_update_check();
    ASSERT_TRUE(service.wait_for_requests("GET /desktop/installer"));

    // Nothing else ends the stalled download, so this returns promptly only if stopping cancels
    // it.
    threads.stop_and_join();
    EXPECT_THAT(dialogs.messages.all(), IsEmpty());
}

}  // namespace
}  // namespace tessolar::test
