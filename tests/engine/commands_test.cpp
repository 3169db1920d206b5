/*
 * Runs the engine's commands against a scripted engine that records every request, and checks both
 * directions: the arguments sent and the reading of what comes back. The script's first step
 * answers the `version` request that precedes the first command, which is why the scripts here
 * begin with an empty step and recorded requests are counted from 1. Lists go to the engine as
 * files, whose contents the scripted engine records with the request.
 */
#include "engine/commands.h"

#include <gmock/gmock.h>

#include "base/support/results.h"
#include "base/text.h"
#include "engine/support/scripted_engine.h"
#include "json/read.h"
#include "os/file_system.h"

namespace tessolar::test {
namespace {

using namespace engine;
using testing::ElementsAre;
using testing::StartsWith;

const Sides sides{.base = "b", .mine = "m", .theirs = "t"};

std::vector<std::string> command_lines(const ScriptedEngine& scripted) {
    std::vector<std::string> lines;
    for (const auto& request : scripted.requests()) {
        // Joined by single spaces for easy comparison, so a line does not show where an argument
        // that contains a space begins or ends.
        lines.push_back(join(must(json::from_value<Arguments>(request["args"])), " "));
    }
    return lines;
}

TEST(EngineCommands, SpellTheirCommandLines) {
    ScriptedEngine scripted;
    auto& engine = scripted.engine;
    // The results are ignored because only the recorded requests matter here. Ten calls give
    // eleven lines, with the start's `version` first.
    std::ignore = engine_fingerprint(engine, to_path("Sång.als"));
    std::ignore = engine_machine_check(engine, "manifest");
    std::ignore = engine_diff(engine, "a", "b");
    std::ignore = engine_pack(engine, "s", "dir", "o", std::nullopt);
    std::ignore = engine_pack(engine, "s", "dir", "o", "base");
    std::ignore = engine_merge(engine, sides, "o", "Ben", std::nullopt);
    std::ignore = engine_merge(engine, sides, "o", "Ben", "c");
    // Empty lists add no option at all, so the lines for `carry` and `losses` end with the sides
    // or the output.
    std::ignore = engine_carry(engine, sides, "o", {});
    std::ignore = engine_losses(engine, sides, {});
    std::ignore = engine_frozen(engine, "s", 12);

    EXPECT_THAT(command_lines(scripted),
                ElementsAre("version", "fingerprint Sång.als", "machine-check --manifest manifest", "diff a b",
                            "pack --set s --project-dir dir --out-set o",
                            "pack --set s --project-dir dir --out-set o --base-manifest base",
                            "merge --base b --mine m --theirs t --out o --their-name Ben",
                            "merge --base b --mine m --theirs t --out o --their-name Ben --choices c",
                            "carry --base b --mine m --theirs t --out o", "losses --base b --mine m --theirs t",
                            "frozen --set s --track 12"));
}

TEST(EngineCommands, FailOnAnErrorOrAnAnswerOfAnotherShape) {
    // The first answer carries a usable `set_fp` beside its error status, and the command must
    // fail all the same. A message that is not text, here 7, is replaced by `unknown problem`.
    ScriptedEngine scripted({"", R"(answer {"status":"error","message":"no such set","set_fp":"f"})",
                             R"(answer {"status":"error","message":7})", R"(answer {"fp":"f"})",
                             R"(answer {"status":"undecided"})"});
    auto& engine = scripted.engine;

    EXPECT_EQ(failure_of(engine_fingerprint(engine, "s")), "The set engine could not do this: no such set");
    EXPECT_EQ(failure_of(engine_diff(engine, "a", "b")), "The set engine could not do this: unknown problem");
    EXPECT_THAT(failure_of(engine_fingerprint(engine, "s")),
                StartsWith("The set engine's answer has an unexpected shape (missing field `set_fp` at line 1"));
    EXPECT_THAT(failure_of(engine_merge(engine, sides, "o", "Ben", {})),
                StartsWith("The set engine's answer has an unexpected shape ("));
}

TEST(EngineCommands, ADiffIsKeptWholeButForItsOk) {
    ScriptedEngine scripted(
        {"", R"(answer {"ok":true,"summary":"Added Bass.","list":[1]})", R"(answer {"summary":7})"});

    const auto diff = must(engine_diff(scripted.engine, "a", "b"));
    EXPECT_EQ(diff.summary, "Added Bass.");
    EXPECT_EQ(diff.diff, must(json::parse(R"({"summary":"Added Bass.","list":[1]})")));
    // A summary of the wrong type gives an empty summary and does not fail the diff.
    EXPECT_EQ(must(engine_diff(scripted.engine, "a", "b")).summary, "");
}

TEST(EngineCommands, ListsAreHandedOverInFilesThatDoNotOutliveTheCommand) {
    ScriptedEngine scripted({"", "answer {}", R"(answer {"status":"error"})"});
    const TempFolder lists;
    const std::vector<PluginMissing> absent{{.name = "Glimmer", .format = "VST3", .reason = "not_found"}};
    const json::Array stale{json::Object{{"track", "Lead"}}};

    must(engine_carry(scripted.engine, sides, "o", {.absent = absent, .stale = stale, .folder = lists.path()}));
    // This command passes only the stale list and gets an error, so the empty folder at the end
    // covers failure as well as success.
    failure_of(engine_losses(scripted.engine, sides, {.stale = stale, .folder = lists.path()}));

    const auto requests = scripted.requests();
    EXPECT_EQ(requests[1]["lists"], json::Value(json::Array{absent, stale}));
    // `carry` and its four options with their values take indexes 0 to 8, so `--absent` is at 9,
    // its file at 10 and `--stale` at 11. `losses` has no `--out`, which puts its `--stale` at 7.
    EXPECT_EQ(requests[1]["args"][9], "--absent");
    EXPECT_EQ(requests[1]["args"][11], "--stale");
    EXPECT_EQ(requests[2]["lists"].elements().size(), 1U);
    EXPECT_EQ(requests[2]["args"][7], "--stale");
    EXPECT_TRUE(must(os::list_folder(lists.path())).empty());
}

TEST(LiveMajorMinor, IsTheFirstPairOfNumbers) {
    EXPECT_EQ(live_major_minor("Ableton Live 12.1.5 Suite"), "12.1");
    EXPECT_EQ(live_major_minor("12.0b5"), "12.0");
    // `2.` is followed by a space and `64` by no point, so neither starts a pair, and 11.13 is the
    // first one. In the line above, the letter after `12.0` ends the number.
    EXPECT_EQ(live_major_minor("v2. 64 bit 11.13"), "11.13");
    for (const auto* text : {"", "11", "11.", ".5", "version 10"}) EXPECT_EQ(live_major_minor(text), std::nullopt);
}

}  // namespace
}  // namespace tessolar::test
