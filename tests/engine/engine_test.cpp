/*
 * Tests how commands reach the engine process: through one serving process that is started with a
 * `version` check, or through a process for a single command. The scripted engine takes one script
 * step per request and, when the step is empty or the script has run out, echoes the arguments, so
 * the echo proves that a command was really answered. Its history shows which way each request
 * went, as `serve` or `once`. Time limits run on a test clock.
 */
#include "engine/engine.h"

#include <gmock/gmock.h>

#include "base/support/eventually.h"
#include "base/support/results.h"
#include "base/threads.h"
#include "engine/locate.h"
#include "engine/support/scripted_engine.h"
#include "json/read.h"
#include "os/file_system.h"

namespace tessolar::test {
namespace {

using testing::ElementsAre;
using testing::StartsWith;
using Script = std::vector<std::string>;

constexpr auto closing_text = "Tessolar is closing, so the set engine has stopped.";
constexpr auto too_long_text = "Tessolar stopped this because it took too long. Nothing was changed. Try again.";

json::Value echo_of(const engine::Arguments& arguments) {
    return json::Object{{"args", arguments}};
}

/// The engine's answer as a value, without the id of its request.
Result<json::Value> run(engine::Engine& engine, const engine::Arguments& arguments) {
    TRY_ASSIGN(const auto served, engine.run_engine(arguments));
    TRY_ASSIGN(const auto text, served.text.whole());
    TRY_ASSIGN(auto answer, json::parse(text));
    // The id differs from request to request and is absent from `echo_of`, so it is taken out
    // before comparing.
    answer.take("id");
    return answer;
}

/// Runs "pack" on another thread, and does `meanwhile` once the script's last step, which hangs, has been reached.
Result<json::Value> run_until_it_hangs(ScriptedEngine& scripted, const Script& script,
                                       const std::function<void()>& meanwhile) {
    Result<json::Value> answer;
    ScopedThread command([&] { answer = run(scripted.engine, {"pack"}); });
    // The order matters: the request must have arrived and the command must be waiting on the
    // clock before `meanwhile` moves it, or the time would pass before the limit is being waited
    // for. The join comes before the return because the other thread writes `answer`.
    EXPECT_TRUE(eventually([&] { return scripted.requests().size() == script.size(); }));
    EXPECT_TRUE(scripted.clock.await_waiters());
    meanwhile();
    command.join();
    return answer;
}

TEST(Engine, OneProcessServesEveryThreadItsOwnAnswers) {
    ScriptedEngine scripted;
    std::atomic<int> next = 0;
    run_parallel(4, [&] {
        for (int round = 0; round < 5; ++round) {
            // Each number is used once, so an answer given to the wrong thread would not match.
            // The quotes, the line break, the backslash and the `å` have to survive the way there
            // and back.
            const engine::Arguments arguments{"diff", formatted("Sång \"{}\"\n\\", next++)};
            EXPECT_EQ(must(run(scripted.engine, arguments)), echo_of(arguments));
        }
    });

    const auto requests = scripted.requests();
    // Four threads with five rounds each make 20 commands, and the `version` check of the one
    // process makes 21.
    ASSERT_EQ(requests.size(), 21U);
    EXPECT_EQ(scripted.history().front(), "serve version");
    for (const auto& request : requests) EXPECT_EQ(request["process"], requests.front()["process"]);
}

TEST(Engine, StartsAgainWhenItDiedBetweenCommands) {
    ScriptedEngine scripted({"", "last"});
    must(run(scripted.engine, {"pack"}));
    // The first process answers and then ends. Its end is awaited so that the next command surely
    // meets a dead process.
    ASSERT_TRUE(eventually([&] { return !scripted.any_process_runs(); }));

    EXPECT_EQ(must(run(scripted.engine, {"diff"})), echo_of({"diff"}));
    EXPECT_THAT(scripted.history(), ElementsAre("serve version", "serve pack", "serve version", "serve diff"));
}

TEST(Engine, TakesNoRubbishForAnAnswer) {
    // `pack` is the second request, after `version`, so the answers fail by a wrong id, an id that
    // is not an integer, no id, no object, or a byte that is not UTF-8. Each time a new process
    // gets the command once more.
    for (const auto* rubbish : {"say not JSON", R"(say {"id":3})", R"(say {"id":2.0})", "say {}", "say [2]",
                                "say {\"id\":2,\"x\":\"\xff\"}", "fail crashed"}) {
        SCOPED_TRACE(rubbish);
        ScriptedEngine scripted({"", rubbish});
        EXPECT_EQ(must(run(scripted.engine, {"pack"})), echo_of({"pack"}));
        EXPECT_THAT(scripted.history(), ElementsAre("serve version", "serve pack", "serve version", "serve pack"));
    }
}

TEST(Engine, AfterTwoFailedAttemptsOnlyThatCommandGetsItsOwnProcess) {
    // Both serving attempts at `pack` spoil their answer, so it runs in a process of its own. The
    // `diff` after it is served again, which shows that the engine did not give up on serving.
    ScriptedEngine scripted({"", "say ?", "", "say ?"});
    EXPECT_EQ(must(run(scripted.engine, {"pack"})), echo_of({"pack"}));
    must(run(scripted.engine, {"diff"}));

    EXPECT_THAT(scripted.history(), ElementsAre("serve version", "serve pack", "serve version", "serve pack",
                                                "once pack", "serve version", "serve diff"));
}

TEST(Engine, WithoutServeModeEveryCommandGetsItsOwnProcess) {
    // The failing `version` check rules out serving. The error output has 2,001 characters, of
    // which 2,000 are kept: the 1,999 letters and one whole `é`, not half of its bytes.
    ScriptedEngine scripted({"fail unknown command", "", "fail " + std::string(1999, 'x') + "éé"});
    const engine::Arguments arguments{"pack", "Sång \"one\" two\\"};
    EXPECT_EQ(must(run(scripted.engine, arguments)), echo_of(arguments));

    const auto failure = failure_of(run(scripted.engine, {"diff"}));
    EXPECT_THAT(failure, StartsWith("The set engine answered something that is not JSON ("));
    EXPECT_THAT(failure, testing::EndsWith("); stderr: " + std::string(1999, 'x') + "é"));
    EXPECT_THAT(scripted.history(), ElementsAre("serve version", "once pack", "once diff"));
}

TEST(Engine, EndsACommandThatHangsAndDoesNotRepeatIt) {
    for (const auto& script : {Script{"", "hang"}, Script{"fail no serve mode", "hang"}}) {
        ScriptedEngine scripted(script);
        const auto answer = run_until_it_hangs(scripted, script, [&] {
            // After 599 seconds the command must still be waiting, and the last second brings it
            // to its limit of 600. Waiting between the two steps makes sure that the limit was not
            // reached early.
            scripted.clock.advance(599s);
            EXPECT_TRUE(scripted.clock.await_waiters());
            scripted.clock.advance(1s);
        });

        EXPECT_EQ(failure_of(answer), too_long_text);
        // As many requests as script steps means no second attempt, unlike after a rubbish answer.
        EXPECT_EQ(scripted.requests().size(), script.size());
        EXPECT_FALSE(scripted.any_process_runs());
        EXPECT_EQ(must(run(scripted.engine, {"diff"})), echo_of({"diff"}));
    }
}

TEST(Engine, AStartCheckThatHangsCountsAsNoServeMode) {
    const Script script{"hang"};
    ScriptedEngine scripted(script);
    // The limit ends only the check. The command itself then runs in its own process and succeeds.
    const auto answer = run_until_it_hangs(scripted, script, [&] { scripted.clock.advance(600s); });

    EXPECT_EQ(must(answer), echo_of({"pack"}));
    EXPECT_THAT(scripted.history(), ElementsAre("serve version", "once pack"));
}

TEST(Engine, StoppingEndsACommandUnderWayAndStartsNoOtherProcess) {
    // The stop meets the engine at its start check, at a served command, at the second attempt
    // after a spoiled answer, and in a process for a single command.
    for (const auto& script :
         {Script{"hang"}, Script{"", "hang"}, Script{"", "say ?", "", "hang"}, Script{"fail no serve mode", "hang"}}) {
        SCOPED_TRACE(testing::PrintToString(script));
        ScriptedEngine scripted(script);
        const auto answer = run_until_it_hangs(scripted, script, [&] {
            scripted.engine.stop_engine();
            EXPECT_FALSE(scripted.any_process_runs());
        });

        EXPECT_EQ(failure_of(answer), closing_text);
        EXPECT_EQ(failure_of(run(scripted.engine, {"diff"})), closing_text);
        EXPECT_EQ(scripted.requests().size(), script.size());
    }
}

TEST(Engine, AThreadThatIsToStopIsNotHeldByACommand) {
    ScriptedEngine scripted({"", "hang"});
    {
        // Neither the clock nor `stop_engine` is touched. Leaving the block ends the
        // `ScopedThread`, and that alone has to release the hanging command and end its process.
        const ScopedThread command([&] { EXPECT_EQ(failure_of(run(scripted.engine, {"pack"})), closing_text); });
        ASSERT_TRUE(eventually([&] { return scripted.requests().size() == 2; }));
    }
    EXPECT_FALSE(scripted.any_process_runs());
}

TEST(Engine, OneShotModeNeverServesAndOutlastsAStop) {
    ScriptedEngine scripted({}, true);
    scripted.engine.stop_engine();
    EXPECT_EQ(must(run(scripted.engine, {"pack"})), echo_of({"pack"}));
    EXPECT_THAT(scripted.history(), ElementsAre("once pack"));
}

TEST(Engine, SaysSoWhenItIsNotInstalled) {
    const TempFolder folder;
    TestClock clock;
    engine::Engine engine({.program_folder = folder.path() / "app"}, clock);
    EXPECT_THAT(failure_of(run(engine, {"pack"})), StartsWith("The set engine did not start ("));
}

TEST(LocateEngine, TakesTheNearestFile) {
    const TempFolder top;
    const auto app = top.path() / "app";
    const auto name = formatted("tessolar-engine{}", os::program_suffix);
    // With no file anywhere, the path beside the app is returned as the default. The folder then
    // created under that very name must not be taken for the program.
    EXPECT_EQ(must(engine::locate_engine(app)), app / "engine" / name);
    must(os::create_folders(app / "engine" / name));

    // Goes from the least preferred place to the most preferred. Earlier files stay, so each new
    // one has to win over all those before it.
    for (const auto& folder : {top.path(), app, top.path() / "engine", top.path() / "Resources" / "engine"}) {
        put_file(folder / name, "");
        EXPECT_EQ(must(engine::locate_engine(app)), folder / name);
    }
    EXPECT_EQ(failure_of(engine::locate_engine({})), "The app folder was not found.");
}

}  // namespace
}  // namespace tessolar::test
