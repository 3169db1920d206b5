/*
 * Checks the commands that deal with a running Live: installing its script, probing it, saving by
 * itself and taking part in live work. A ScriptedLive plays the script's side of the link: it says
 * hello with a version, sends messages and waits for those the program sends back. Live work is
 * begun by storing a session directly, so no join takes place. Where the program acts in the
 * background, the tests poll with eventually instead of expecting the result at once.
 */
#include <gmock/gmock.h>

#include "app/support/whole_computer.h"
#include "base/support/eventually.h"
#include "live/support/live_story.h"
#include "live/support/script_computer.h"

namespace tessolar::test {
namespace {

using json::Object;

class LiveCommands : public testing::Test {
protected:
    /// Puts the project "p" into live work, as a join would.
    void begin_session() { computer.modules().live.session.change().store({.view = {.project_id = "p"}}); }

    WholeComputer computer;
    const Object project{{"projectId", "p"}};
};

TEST_F(LiveCommands, TheScriptIsInstalledIntoAChosenLibraryAndUpdatedAtTheNextLaunch) {
    computer.places.program_folder = computer.folder() / "program";
    const Path bundled = computer.places.program_folder / "live-script" / "Tessolar";
    const Path library = computer.folder() / "User Library";
    write_script(bundled, "0.6");
    put_file(library / "Presets" / "Lead.adv", "");
    computer.start();
    const Object needs_folder{{"needsFolder", true}};

    // No library is known yet, so the program asks for a folder instead of failing.
    EXPECT_EQ(must(computer.invoke("install_live_script")), needs_folder);
    // With choose set, the dialog decides and the path sent along is not used. Nothing is queued
    // for the dialog yet, so a folder is still needed.
    EXPECT_EQ(must(computer.invoke("install_live_script", Object{{"choose", true}, {"userLibrary", to_text(library)}})),
              needs_folder);
    EXPECT_EQ(computer.ui.dialogs.folder_choosers.last(), "Choose your Ableton User Library");
    EXPECT_EQ(failure_of(computer.invoke("install_live_script", Object{{"userLibrary", ""}})),
              "Choose the folder named User Library in your Ableton folder.");
    computer.ui.dialogs.will_choose(library);
    EXPECT_EQ(must(computer.invoke("install_live_script", Object{{"choose", true}})), (Object{{"installed", true}}));

    // The ScriptedLive is a temporary that is gone at the end of this statement. The status below
    // still names its version, 0.5, although nothing is connected and 0.6 is installed.
    ScriptedLive(computer.modules().link).hello(std::nullopt, "0.5");
    ASSERT_TRUE(eventually([&] { return must(computer.invoke("collab_live"))["connected"] == false; }));
    EXPECT_EQ(must(computer.begin_invoke("live_script_status").get()),
              R"({"installed":true,"installedVersion":"0.6","bundledVersion":"0.6","connected":false,)"
              R"("connectedVersion":"0.5","userLibrary":)" +
                  json::compact(to_text(library)) + R"(,"oldTestScript":false})");

    // The bundled script is replaced while the program is stopped, as an update of the program
    // would do. The new start copies it into the library chosen earlier without asking, some time
    // after launch, hence the wait.
    computer.stop();
    write_script(bundled, "0.7");
    computer.start();
    EXPECT_TRUE(eventually([&] { return must(computer.invoke("live_script_status"))["installedVersion"] == "0.7"; }));
}

TEST_F(LiveCommands, TheCheckPassesOnlyWhenEveryResultDoes) {
    computer.start();
    EXPECT_EQ(failure_of(computer.invoke("collab_live_check")), "Open Live first.");
    ScriptedLive script(computer.modules().link);
    script.hello(std::nullopt, "0.5");
    EXPECT_EQ(failure_of(computer.invoke("collab_live_check")), "Update the Tessolar script first.");

    // As text, "0.10.0" sorts before "0.5", so it passes here only because the parts are compared
    // as numbers.
    script.hello(std::nullopt, "0.10.0");
    // Answers the probe with one result for the tracks and a closing "done", both under the
    // probe's own id. The handler refers to the arguments of this call, which holds because invoke
    // waits for the results before it returns.
    const auto check = [&](const json::Value& tracks_ok, const json::Value& done_ok) {
        script.on("probe", [&](const json::Value& probe) {
            script.send("probe_result", {{"id", probe["id"]}, {"name", "tracks"}, {"ok", tracks_ok}});
            script.send("probe_result", {{"id", probe["id"]}, {"name", "done"}, {"ok", done_ok}});
        });
        return must(computer.invoke("collab_live_check"));
    };
    // The closing result ends the list and is not among the checks, but its ok still counts
    // towards the whole, as the last case shows.
    EXPECT_EQ(check(true, true), parsed(R"({"ok": true, "checks": [{"name": "tracks", "ok": true, "detail": null}],
        "live": "12.1.5", "script": "0.10.0", "app": "0.5.7", "platform": "windows"})"));
    // Only the JSON value true passes. The text "true" and null both count as failures.
    EXPECT_EQ(check("true", true)["ok"], false);
    EXPECT_EQ(check(true, nullptr)["ok"], false);
}

TEST_F(LiveCommands, TheSettingMakesTheRunningProgramSave) {
    computer.start();
    ScriptedLive script(computer.modules().link);
    link::hold_link_until(computer.modules().link, 24h);
    script.hello("Song.als");
    script.send("transport", {{"playing", false}});
    // The save is a key press meant for Live, so Live's window has to be the one in front.
    computer.windows.in_front = computer.windows.open(FakeWindowSystem::live_program);

    EXPECT_EQ(must(computer.begin_invoke("set_autosave", Object{{"on", true}}).get()),
              R"({"on":true,"accessibility":null,"liveEvery":60})");

    EXPECT_EQ(must(computer.invoke("autosave_status"))["on"], true);
    // Time is the test's own: each poll moves the clock by one second until a press is recorded,
    // so the wait does not last as long as the real interval.
    EXPECT_TRUE(eventually([&] {
        computer.clock.advance(1s);
        return !computer.windows.pressed.lock()->empty();
    }));
}

TEST_F(LiveCommands, ASessionIsSeenSteeredAndLeft) {
    computer.start();
    ScriptedLive script(computer.modules().link);
    script.hello();
    EXPECT_EQ(must(computer.invoke("collab_live_session", project)), nullptr);
    EXPECT_EQ(failure_of(computer.invoke("collab_live_follow", project)), "You are not in live work.");
    // Pointers can be switched without a session. That publishes no event, but the choice is kept
    // and shows up as false once a session begins.
    EXPECT_EQ(must(computer.invoke("collab_live_pointers", Object{{"on", false}})), Object{});
    EXPECT_THAT(computer.events.payloads("collab://live-session"), testing::IsEmpty());

    begin_session();
    script.send("session_state", {{"state", "connecting"}, {"role", "member"}});
    script.settle();
    EXPECT_EQ(must(computer.invoke("collab_live_session", project))["pointers"], false);
    // A session is shown only to the project that it belongs to.
    EXPECT_EQ(must(computer.invoke("collab_live_session", Object{{"projectId", "other"}})), nullptr);
    must(computer.invoke("collab_live_pointers", Object{{"on", true}}));
    EXPECT_EQ(computer.events.payloads("collab://live-session").back()["pointers"], true);

    must(computer.invoke("collab_live_follow", Object{{"projectId", "p"}, {"peer", "ben"}}));
    // Following without a peer means to stop following, and the script is told so with an explicit
    // null.
    must(computer.invoke("collab_live_follow", project));
    EXPECT_EQ(script.await("follow", 0)["peer"], "ben");
    EXPECT_EQ(script.await("follow", 1), parsed(R"({"v": 1, "type": "follow", "peer": null})"));

    // Leaving tells the script to end the session and clears the view.
    EXPECT_EQ(must(computer.invoke("collab_live_leave", project)), Object{});
    script.await("session_end");
    EXPECT_EQ(must(computer.invoke("collab_live_session", project)), nullptr);

    // A new hello means that the script has started afresh, so a session that the program still
    // held is dropped.
    begin_session();
    script.hello();
    EXPECT_EQ(must(computer.invoke("collab_live_session", project)), nullptr);
}

TEST_F(LiveCommands, EachChecksItsProject) {
    computer.start();
    // One set of arguments serves every command here, each taking the keys it knows.
    const auto failure = [&](const char* command, const char* project_id) {
        return failure_of(computer.invoke(command, Object{{"projectId", project_id}, {"track", ""}, {"on", true}}));
    };
    for (const auto* const command : {"collab_live_session", "collab_live_leave", "collab_live_follow"}) {
        EXPECT_EQ(failure(command, "../p"), "That id is not valid.") << command;
    }
    // These commands also need the project's folder on this computer. The id is checked before
    // that, so a bad id never leads to a search for the project.
    for (const auto* const command :
         {"collab_live_join", "collab_sound_share", "collab_sound_stop", "collab_sound_use"}) {
        EXPECT_EQ(failure(command, "../p"), "That id is not valid.") << command;
        EXPECT_EQ(failure(command, "p"), "Open this project on this computer first.") << command;
    }
}

}  // namespace
}  // namespace tessolar::test
