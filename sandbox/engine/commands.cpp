/*
 * Runs the engine's commands and prints their answers as JSON. run either handles one command or
 * lets serve handle a request per line; both go through run_command, which finds the function by
 * name, gives it the arguments and turns exceptions into error answers. Each command function
 * takes its options, calls the engine and returns JSON, to which run_command adds "ok" and serve
 * adds the request's id.
 */
#include "sandbox/engine/commands.h"

#include <istream>
#include <map>
#include <ostream>
#include <stdexcept>

#include "sandbox/common/files.h"
#include "sandbox/engine/answers.h"
#include "sandbox/engine/arguments.h"

namespace tessolar::sandbox::engine {
namespace {

/// The JSON in the file that the option names, or `otherwise` without the option.
Json read_optional(Arguments& arguments, const std::string& option, const Json& otherwise) {
    return arguments.has(option) ? Json::parse(read_file(arguments.path(option))) : otherwise;
}

// Shared by "losses" and "carry", so that both work from the same options and the first tells what
// the second would do.
Carry carry_as_asked(Arguments& arguments) {
    BlindSpots blind_spots;
    for (const auto& plugin : read_optional(arguments, "--absent", Json::array())) {
        blind_spots.absent_plugins.emplace(plugin.at("name"));
    }
    for (const auto& item : read_optional(arguments, "--stale", Json::array())) {
        blind_spots.stale_plugins.emplace(item.at("track"), item.at("device"));
    }
    return carry(read_set(arguments.path("--base")), read_set(arguments.path("--mine")),
                 read_set(arguments.path("--theirs")), blind_spots);
}

Json run_version(Arguments& /*arguments*/) {
    return {{"version", "stand-in"}};
}

Json run_fingerprint(Arguments& arguments) {
    const auto set = read_set(arguments.next_path());
    return {{"set_fp", set.fingerprint()}, {"uids", uids_of(set)}};
}

Json run_machine_check(Arguments& arguments) {
    const auto manifest = arguments.path("--manifest");
    return lacks_of(computer_that_holds(manifest), Json::parse(read_file(manifest)));
}

Json run_diff(Arguments& arguments) {
    // Read in a statement of its own: C++ does not fix the order in which a call's arguments are
    // evaluated, and the first plain path has to be the older set.
    const auto before = read_set(arguments.next_path());
    return diff_answer(diff(before, read_set(arguments.next_path())));
}

Json run_pack(Arguments& arguments) {
    read_optional(arguments, "--base-manifest", {});  // Nothing is taken from it, but it has to be there and whole.
    // Kept in a variable because it is needed twice and an option can be taken only once.
    const auto out = arguments.path("--out-set");
    // pack runs first, as its result is an argument of manifest_of, so the file at `out` is
    // written by the time its digest is taken.
    return {{"manifest", manifest_of(pack(arguments.path("--set"), arguments.path("--project-dir"), out), out)}};
}

Json run_merge(Arguments& arguments) {
    const auto base = read_set(arguments.path("--base"));
    const auto mine = read_set(arguments.path("--mine"));
    const auto theirs = read_set(arguments.path("--theirs"));
    const auto out = arguments.path("--out");
    const auto their_name = arguments.text("--their-name");
    // All options are taken before the version check can return; otherwise check_all_taken would
    // turn that early answer into an error about an unknown option.
    const auto choices = read_optional(arguments, "--choices", Json::object());
    if (mine.live_minor() != theirs.live_minor()) {
        return {{"status", "version_mismatch"}, {"mine", mine.live_version}, {"theirs", theirs.live_version}};
    }

    const auto result = merge(base, mine, theirs, choices);
    auto answer = merge_answer(result, their_name);
    // With open conflicts or a failed check nothing is written, and a file already at --out stays
    // as it was.
    if (answer["status"] == "merged") write_file(out, result.set.bytes());
    return answer;
}

Json run_losses(Arguments& arguments) {
    auto result = carry_as_asked(arguments);
    // The answer covers both kinds of loss, with those that a carry would make good in front.
    result.lost.insert(result.lost.begin(), result.carried.begin(), result.carried.end());
    return {{"lost", losses_list(result.lost)}};
}

Json run_carry(Arguments& arguments) {
    const auto result = carry_as_asked(arguments);
    write_file(arguments.path("--out"), result.set.bytes());
    // Only the output gets what was carried: the user's own set stays behind on all of it.
    return {{"carried", losses_list(result.carried)},
            {"stale", losses_list(result.carried)},
            {"lost", losses_list(result.lost)},
            {"tracks", tracks_of(result.set)}};
}

Json run_frozen(Arguments& arguments) {
    constexpr double beats = 4;
    const auto file = arguments.path("--set");
    auto tracks = read_set(file).blocks;
    // The index counts only blocks of kind "track", from 0, so other blocks between them do not
    // shift it.
    std::erase_if(tracks, [](const Block& block) { return block.kind != "track"; });
    const auto index = std::stoul(arguments.text("--track"));
    if (index >= tracks.size()) throw std::out_of_range("the set has no such track");

    auto clips = Json::array();
    for (const auto& line : tracks[index].lines) {
        if (line.keyword() != "frozen") continue;
        const auto audio = to_utf8(file.parent_path() / from_utf8(line.rest()));
        // Clips lie end to end, four beats each: with two already in the list, the third starts at
        // 4 * 2 = 8.
        const auto at = beats * static_cast<double>(clips.size());
        clips.push_back({{"file", audio}, {"at", at}, {"len", beats}, {"from", 0.0}, {"warped", true}});
    }
    if (clips.empty()) throw std::runtime_error("the track is not frozen");
    return {{"clips", clips}};
}

Json run_command(const std::vector<std::string>& words) {
    static const std::map<std::string, Json (*)(Arguments&)> commands = {
        {"carry", run_carry},   {"diff", run_diff},     {"fingerprint", run_fingerprint},
        {"frozen", run_frozen}, {"losses", run_losses}, {"machine-check", run_machine_check},
        {"merge", run_merge},   {"pack", run_pack},     {"version", run_version}};
    try {
        // The test for no words comes first, since words[0] needs at least one.
        if (words.empty() || !commands.contains(words[0])) throw std::invalid_argument("unknown command");
        Arguments arguments({words.begin() + 1, words.end()});
        auto answer = commands.at(words[0])(arguments);
        // Only after the command has run is it known what it left over. A leftover replaces the
        // answer with an error.
        arguments.check_all_taken();
        answer["ok"] = true;
        return answer;
    } catch (const std::exception& error) {
        // A failed command is an answer like any other, so it does not end a serving engine.
        return {{"ok", false}, {"status", "error"}, {"message", error.what()}};
    }
}

void print(const Json& answer, std::ostream& out) {
    // Without indentation an answer stays on one line, which is how a reader tells answers apart.
    // Bytes that are not UTF-8 are replaced instead of throwing, and the flush lets a waiting
    // reader have the answer at once.
    out << answer.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n' << std::flush;
}

/// A line that is not a request ends the program.
int serve(std::istream& in, std::ostream& out) {
    try {
        for (std::string line; std::getline(in, line);) {
            const auto request = Json::parse(line);
            auto answer = run_command(request.at("args"));
            answer["id"] = request.at("id");
            print(answer, out);
        }
        return 0;
    } catch (const Json::exception&) {
        // JSON errors inside a command are already caught by run_command, so those that arrive
        // here come from the request itself: a line that does not parse, or one without "args" or
        // "id".
        return 2;
    }
}

}  // namespace

int run(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out) {
    if (arguments.size() == 1 && arguments[0] == "serve") return serve(in, out);
    const auto answer = run_command(arguments);
    print(answer, out);
    return answer["ok"] ? 0 : 1;
}

}  // namespace tessolar::sandbox::engine
