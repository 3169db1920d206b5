/*
 * Runs the whole application against the shared project's service and checks what happens without
 * a command from the page: saves are uploaded, new versions are announced, and quitting stops the
 * engine. The work is done in the background, so the tests wait with `eventually` before they
 * compare.
 */
#include <gmock/gmock.h>

#include "app/support/whole_computer.h"
#include "base/support/eventually.h"
#include "collab/support/shared_song.h"
#include "engine/commands.h"
#include "link/support/scripted_live.h"

namespace tessolar::test {
namespace {

/// The whole application, running on the folders that hold Ada's project.
struct BackgroundWork : SharedSong {
    // The folders and the sign-in must be in place before the start, which reads them.
    BackgroundWork() {
        computer.places = ada.places;
        computer.sign_in(ada.email(), ada.device.token);
        computer.start();
    }

    // Being a member of the derived fixture, it is destroyed before the service that it talks to.
    WholeComputer computer{service.origin()};
};

TEST_F(BackgroundWork, ASaveInLiveReachesTheServiceUnasked) {
    ScriptedLive live(computer.modules().link);
    live.hello(set);
    ada.save(set, song("track Bass\n"));
    live.report_save(set);

    ASSERT_TRUE(eventually([&] { return !uploaded_drafts().empty(); }));
    EXPECT_THAT(uploaded_drafts(), testing::ElementsAre(song("track Bass\n")));
}

TEST_F(BackgroundWork, ThePollTellsTheTrayOfANewVersion) {
    ScriptedLive live(computer.modules().link);
    live.hello(set);
    service.add_version(id, {.set_bytes = song("track Bass\n")});

    // Each try moves the computer's own clock on by a second, so the poll comes due without real
    // waiting.
    ASSERT_TRUE(eventually([&] {
        computer.clock.advance(1s);
        return !computer.events.payloads("collab://status").empty();
    }));
    EXPECT_TRUE(eventually([&] { return computer.tray_text("collab").starts_with("New version in Song:"); }));
}

TEST_F(BackgroundWork, QuittingStopsTheEngine) {
    auto& engine = computer.modules().engine;
    // Shows that the engine answers before the quit, so that the later failure can only come from
    // quitting.
    must(engine::engine_fingerprint(engine, set));
    computer.choose_in_tray("quit");

    ASSERT_TRUE(eventually([&] { return !engine::engine_fingerprint(engine, set); }));
    EXPECT_EQ(failure_of(engine::engine_fingerprint(engine, set)),
              "Tessolar is closing, so the set engine has stopped.");
}

}  // namespace
}  // namespace tessolar::test
