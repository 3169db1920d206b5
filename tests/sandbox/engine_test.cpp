/*
 * Runs the engine's commands inside the test process on small text sets and checks both the JSON
 * answers and the files left behind. A test writes its input into a temporary folder, passes the
 * returned paths as arguments, and parses what the engine prints. Commands that compare three sets
 * share one helper, which stores them under fixed names, so later steps can read them again by
 * name. The tables of cases reuse one folder, and each run replaces the input of the run before.
 */
#include <gmock/gmock.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <sstream>

#include "os/support/temp_folder.h"
#include "sandbox/common/crypto.h"
#include "sandbox/common/files.h"
#include "sandbox/engine/commands.h"

namespace tessolar::sandbox {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Opens nearly every set here, with tracks and other lines appended to it. A merge compares this
// version between the sets, so a different one stops it.
const std::string live = "Live 12.1.5\n";

class StandInEngine : public testing::Test {
protected:
    [[nodiscard]] std::string path(std::string_view name) const { return to_utf8(folder / name); }
    [[nodiscard]] std::string read(std::string_view name) const { return test::contents_of(folder / name); }
    // Returns the full path, so a call can stand directly in an argument list. The name may
    // include folders, such as "old/Samples/kick é.wav".
    std::string write(std::string_view name, std::string_view bytes) {
        return to_utf8(test::put_file(folder / name, bytes));
    }

    // The exit code is dropped, so a failure shows only in the answer's status. Parsing is strict:
    // output that is empty, or holds more than one JSON value, throws.
    static Json run(const std::vector<std::string>& arguments) {
        std::stringstream in;
        std::stringstream out;
        engine::run(arguments, in, out);
        return Json::parse(out);
    }
    // Takes the arguments by value because it appends to them; a caller's list stays as it was.
    Json run_on_three(std::vector<std::string> arguments, const std::string& base, const std::string& mine,
                      const std::string& theirs) {
        arguments.insert(arguments.end(), {"--base", write("base", base), "--mine", write("mine", mine), "--theirs",
                                           write("theirs", theirs)});
        return run(arguments);
    }
    // The choices map a block's id to the side that wins, as in {"track:A": "mine"}. The output is
    // not removed between calls, so a test that expects no output must not merge successfully
    // first.
    Json merge(const std::string& base, const std::string& mine, const std::string& theirs,
               std::string_view choices = "{}") {
        return run_on_three({"merge", "--out", path("out"), "--their-name", "Ben", "--choices", write("c", choices)},
                            base, mine, theirs);
    }

    test::TempFolder folder;
};

// The first request names files that do not exist. It must give an error answer and leave the loop
// running, so that the second is still served; the ids tie each answer to its request.
TEST_F(StandInEngine, ServesOneAnswerForEachRequestEvenAFailedOne) {
    std::stringstream in;
    in << Json{{"args", {"diff", path("gone"), path("gone")}}, {"id", 1}} << '\n'
       << Json{{"args", {"diff", write("a", live + "track A\ntrack B\n"), write("b", live + "track B\n x\ntrack C\n")}},
               {"id", 2}}
       << '\n';
    std::stringstream out;
    EXPECT_EQ(engine::run({"serve"}, in, out), 0);

    Json first;
    Json second;
    // Each extraction takes one JSON value from the stream, so the two answers can be read one
    // after the other.
    out >> first >> second;
    EXPECT_EQ(first["status"], "error");
    EXPECT_EQ(first["id"], 1);
    EXPECT_EQ(second["summary"], "Changed B. Added C. Removed A.");
    EXPECT_EQ(second["id"], 2);
}

TEST_F(StandInEngine, PackingCollectsFilesWithoutOverwritingOrChangingTheFingerprint) {
    write("old/Samples/kick é.wav", "kick");
    write("project/Samples/Imported/hat.wav", "another hat");
    // The kick is named relative to the set's own folder and the hat by its full path, while the
    // third file does not exist. The project already has another hat.wav where imported samples
    // go, so the new one needs a different name.
    const auto set = write("old/Song.als", live + "track Drums\n  file Samples/kick é.wav\n  file " +
                                               write("elsewhere/hat.wav", "hat") + "\n  file gone.wav\n");
    const auto packed = path("project/Song.als");
    const auto manifest =
        run({"pack", "--set", set, "--project-dir", path("project"), "--out-set", packed})["manifest"];

    ASSERT_EQ(manifest["files"].size(), 2U);
    // Reading each file back by its manifest path proves that the copy is there with the right
    // bytes, and that the packed set now refers to it by that same path.
    for (const auto& file : manifest["files"]) {
        EXPECT_EQ(sha256_hex(read("project/" + file["path"].get<std::string>())), file["sha256"]);
        EXPECT_THAT(read("project/Song.als"), testing::HasSubstr("  file " + file["path"].get<std::string>() + '\n'));
    }
    EXPECT_EQ(read("project/Samples/Imported/hat.wav"), "another hat");
    EXPECT_EQ(manifest["missing"], Json::parse(R"([{"path": "gone.wav", "used_by": "Drums"}])"));
    EXPECT_EQ(manifest["set"]["sha256"], sha256_hex(read("project/Song.als")));
    // The file lines differ between the two sets, so the fingerprint must not depend on where the
    // samples are.
    EXPECT_EQ(run({"fingerprint", packed}), run({"fingerprint", set}));
}

// The contents are all four bytes long, so the size never reveals a change; only the file's time,
// or reading the file again, can.
TEST_F(StandInEngine, PackingReadsAgainEveryFileThatChanged) {
    const auto set = write("project/Song.als", live + "track Drums\n  file kick.wav\n");
    const auto sample = folder / "project/kick.wav";
    const auto sha256_in_pack = [&] {
        return run({"pack", "--set", set, "--project-dir", path("project"), "--out-set",
                    path("project/packed.als")})["manifest"]["files"][0]["sha256"];
    };
    const auto rewrite = [&](std::string_view bytes, fs::file_time_type time) {
        write("project/kick.wav", bytes);
        // Writing sets the time to now, so the chosen time has to be put on afterwards.
        fs::last_write_time(sample, time);
    };

    // Written long ago, then changed: the time tells.
    const auto long_ago = fs::file_time_type::clock::now() - std::chrono::hours(1);
    rewrite("kick", long_ago);
    EXPECT_EQ(sha256_in_pack(), sha256_hex("kick"));
    rewrite("kock", long_ago + std::chrono::seconds(1));
    EXPECT_EQ(sha256_in_pack(), sha256_hex("kock"));

    // Changed within the same tick of the clock, the time stays: the file was too fresh to be trusted.
    const auto just_now = fs::file_time_type::clock::now();
    rewrite("kick", just_now);
    EXPECT_EQ(sha256_in_pack(), sha256_hex("kick"));
    rewrite("kack", just_now);
    EXPECT_EQ(sha256_in_pack(), sha256_hex("kack"));
}

TEST_F(StandInEngine, MergesByBlock) {
    struct Case {
        std::string base, mine, theirs, choices, merged;
    };
    // In order: edits to different tracks are combined; a track that one side removed and the
    // other left alone goes, while additions from both stay; the order comes from theirs and the
    // new line from mine; a choice settles a track changed on both sides; choosing theirs also
    // accepts a removal; and a plugin that merely lost its data in mine takes the newer data from
    // theirs.
    const std::vector<Case> cases = {
        {"track A\n\ntrack B\n", "track A\n 1\n\ntrack B\n", "track A\n\ntrack B\n 2\n", "{}",
         "track A\n 1\n\ntrack B\n 2\n"},
        {"track A\n", "track A\ntrack B\n", "tempo 90\ntrack C\n", "{}", "tempo 90\ntrack B\ntrack C\n"},
        {"track A\ntrack B\n", "track A\n 1\ntrack B\n", "track B\ntrack A\n", "{}", "track B\ntrack A\n 1\n"},
        {"track A\n", "track A\n 1\n", "track A\n 2\n", R"({"track:A": "mine"})", "track A\n 1\n"},
        {"track A\n", "track A\n 1\n", "", R"({"track:A": "theirs"})", ""},
        {"track A\nplugin VST3 P = 1\n", "track A\nplugin VST3 P\n", "track A\nplugin VST3 P = 2\n", "{}",
         "track A\nplugin VST3 P = 2\n"},
    };
    for (const auto& [base, mine, theirs, choices, merged] : cases) {
        EXPECT_EQ(merge(live + base, live + mine, live + theirs, choices)["status"], "merged") << merged;
        EXPECT_EQ(read("out"), live + merged);
    }
    // The length is given because the bytes include a zero, where a plain C string would end. Mine
    // equals the base, so theirs is taken whole and must arrive byte for byte.
    const std::string opaque("\x1f\x8b\0\r\n", 5);
    EXPECT_EQ(merge(live, live, opaque)["lines"], Json::array({"Ben changed the set."}));
    EXPECT_EQ(read("out"), opaque);
}

// The merges fail in four ways: a block changed on both sides, sets that cannot be split into
// blocks, different Live versions, and a result that does not pass the check. One look at the end
// covers them all, because nothing removes the output in between.
TEST_F(StandInEngine, AMergeThatDoesNotSucceedWritesNothing) {
    EXPECT_EQ(merge(live, live + "track A\n1\n", live + "track A\n2\n")["conflicts"][0]["id"], "track:A");
    EXPECT_EQ(merge("one", "two", "three")["conflicts"][0]["id"], "whole");
    EXPECT_EQ(merge(live, live, "Live 11.3.2\n")["status"], "version_mismatch");
    EXPECT_EQ(merge(live, live, live + "track A\nbroken\n")["status"], "failed_check");
    EXPECT_FALSE(fs::exists(folder / "out"));
}

TEST_F(StandInEngine, TellsLostPluginDataFromChangesThatWereMeant) {
    struct Case {
        std::string base, mine, theirs, option, what;
    };
    const std::string bare = "track A\n";
    const std::string with = "track A\nplugin VST3 P";
    // Data counts as lost when mine has none or still has the base's while theirs has newer. A
    // change or removal made only in mine is meant, unless the list says otherwise: --stale turns
    // the changed data into a loss, --absent the removed device. Changes on both sides are a
    // conflict, and a whole track that only theirs has is reported as a track.
    const std::vector<Case> cases = {
        {with + " = 1", with, with + " = 1", "", "data"},
        {with + " = 1", with + " = 1", with + " = 2", "", "data"},
        {with + " = 1", with + " = 2", with + " = 1", "", ""},
        {with + " = 1", with + " = 2", with + " = 1", "--stale", "data"},
        {with + " = 1", with + " = 2", with + " = 3", "", "conflict"},
        {with + " = 1", bare, with + " = 1", "", ""},
        {with + " = 1", bare, with + " = 1", "--absent", "device"},
        {bare, bare, with + " = 1", "", "device"},
        {"", "", with + " = 1", "", "track"},
    };
    const auto list = write("list", R"([{"name": "P", "track": "A", "device": "P"}])");
    for (const auto& [base, mine, theirs, option, what] : cases) {
        SCOPED_TRACE(base + " | " + mine + " | " + theirs + " | " + option);
        const auto run_case = [&](std::vector<std::string> arguments) {
            if (!option.empty()) arguments.insert(arguments.end(), {option, list});
            return run_on_three(arguments, live + base, live + mine, live + theirs);
        };
        // The pointer falls back to the empty string when the list of losses is empty, which is
        // how the cases without a loss are written.
        EXPECT_EQ(run_case({"losses"}).value("/lost/0/what"_json_pointer, ""), what);

        // Only data and devices are carried over; a conflict or a missing track is reported but
        // left alone. The output is written either way: with something carried it equals theirs,
        // otherwise mine, because the plugin is all that differs in the carried cases.
        const bool carried = !run_case({"carry", "--out", path("out")}).at("carried").empty();
        EXPECT_EQ(carried, what == "data" || what == "device");
        EXPECT_EQ(run({"fingerprint", path("out")}), run({"fingerprint", path(carried ? "theirs" : "mine")}));
    }
}

TEST_F(StandInEngine, EachComputerLacksItsOwnThings) {
    const std::string manifest = R"({"factory": [{"pack": "Old Drums"}],
        "plugins": [{"format": "VST3", "name": "Big Pad"}, {"format": "AU", "name": "Q"}]})";
    // The file lies one folder above Music, where the manifest is, and applies to ben alone. Ada
    // has no such file, so she lacks just the AU plugin, which is missing whatever her computer
    // holds.
    write("ben/sandbox-computer.txt", "lacks plugin Big Pad\nlacks pack Old Drums\n");
    const auto ada = run({"machine-check", "--manifest", write("ada/Music/m.json", manifest)});
    const auto ben = run({"machine-check", "--manifest", write("ben/Music/m.json", manifest)});

    EXPECT_EQ(ada["plugins_missing"], Json::parse(R"([{"format": "AU", "name": "Q", "reason": "au_on_windows"}])"));
    EXPECT_TRUE(ada["factory_missing"].empty());
    EXPECT_EQ(ben["plugins_missing"][0]["name"], "Big Pad");
    EXPECT_EQ(ben["factory_missing"][0]["pack"], "Old Drums");
}

TEST_F(StandInEngine, ListsTheClipsOfAFrozenTrack) {
    const auto set = write("Song.als", live + "track A\ntrack B\nfrozen b.wav\nfrozen b.wav\n");
    // Tracks count from 0, so 1 is track B. Its file is used twice and must be listed twice, the
    // second time at 4.0; track A is not frozen, so asking for it is an error.
    const auto clips = run({"frozen", "--set", set, "--track", "1"})["clips"];
    ASSERT_EQ(clips.size(), 2U);
    EXPECT_EQ(clips[1]["file"], path("b.wav"));
    EXPECT_EQ(clips[1]["at"], 4.0);
    EXPECT_EQ(run({"frozen", "--set", set, "--track", "0"})["status"], "error");
}

}  // namespace
}  // namespace tessolar::sandbox
