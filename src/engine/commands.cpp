/*
 * Turns each engine command into an argument list and its answer into a typed record. Most
 * commands go through `ask`, which has `successful_answer` run the engine and sort out reported
 * failures, then parses the text piece by piece. Those with plug-in lists first write these to
 * temporary files, while `engine_command` and `engine_diff` keep the answer as a JSON tree.
 */
#include "engine/commands.h"

#include <utility>
#include <vector>

#include "base/random.h"
#include "base/text.h"
#include "engine/answer_head.h"
#include "json/read.h"
#include "json/write.h"
#include "os/atomic_write.h"
#include "os/temporary.h"

namespace tessolar::engine {
namespace {

/// The answer's text, unless it reports that the command failed.
Result<AnswerText> successful_answer(Engine& engine, const Arguments& arguments) {
    TRY_ASSIGN(auto answer, engine.run_engine(arguments));
    const auto& head = answer.head;
    // A missing status becomes JSON null, which differs from "error", so an answer without one
    // counts as a success.
    if (head.status.value_or(nullptr) != json::Value("error")) return std::move(answer.text);
    const auto message = head.message.value_or(nullptr).as_string();
    return fail("The set engine could not do this: {}", message.value_or("unknown problem"));
}

/// Read straight from the text as it comes back, so that a large answer is never held whole.
template <class Answer>
Result<Answer> ask(Engine& engine, const Arguments& arguments) {
    // Has to stay in scope until parsing is over, because the pieces refer to this text.
    TRY_ASSIGN(const auto answer, successful_answer(engine, arguments));
    auto record = json::from_pieces<Answer>(answer.pieces());
    if (!record) return fail("The set engine's answer has an unexpected shape ({}).", record.error());
    return record;
}

void add_option(Arguments& arguments, std::string name, const Path& path) {
    arguments.push_back(std::move(name));
    arguments.push_back(to_text(path));
}

Arguments three_way(std::string command, const Sides& sides) {
    Arguments arguments{std::move(command)};
    add_option(arguments, "--base", sides.base);
    add_option(arguments, "--mine", sides.mine);
    add_option(arguments, "--theirs", sides.theirs);
    return arguments;
}

/// Hands the engine each list that is not empty, in a file that lasts as long as the command.
template <class Answer>
Result<Answer> ask_with_lists(Engine& engine, Arguments arguments, const PluginLists& lists) {
    // Keeps the file names of commands that share a folder apart.
    const auto id = random_id();
    // Declared outside the lambda, so that the files are still there when `ask` runs the engine at
    // the end.
    std::vector<os::Temporary> files;
    const auto add_list = [&](std::string option, const std::string& file_name, const auto& list) -> Result<> {
        if (list.empty()) return {};
        // The reference is used only within this call; the next `emplace_back` may move the
        // elements.
        const auto& file = files.emplace_back(os::Temporary::file(lists.folder / file_name));
        add_option(arguments, std::move(option), file.path());
        return os::write_json_atomic(file.path(), json::pretty(std::vector(list.begin(), list.end())));
    };
    // If either file cannot be written, the function returns here and the engine is not run.
    TRY(add_list("--absent", formatted("absent-{}.json", id), lists.absent));
    TRY(add_list("--stale", formatted("stale-{}.json", id), lists.stale));
    return ask<Answer>(engine, arguments);
}

}  // namespace

Result<json::Value> engine_command(Engine& engine, const Arguments& arguments) {
    TRY_ASSIGN(const auto text, successful_answer(engine, arguments));
    TRY_ASSIGN(auto answer, json::from_pieces<json::Value>(text.pieces()));
    // Only a served answer carries the request's id. Without it, the result has the same form
    // whichever way the engine was run.
    answer.take("id");
    return answer;
}

Result<Fingerprint> engine_fingerprint(Engine& engine, const Path& set) {
    return ask<Fingerprint>(engine, {"fingerprint", to_text(set)});
}

Result<MachineCheck> engine_machine_check(Engine& engine, const Path& manifest_file) {
    return ask<MachineCheck>(engine, {"machine-check", "--manifest", to_text(manifest_file)});
}

Result<EngineDiff> engine_diff(Engine& engine, const Path& first, const Path& second) {
    TRY_ASSIGN(auto answer, engine_command(engine, {"diff", to_text(first), to_text(second)}));
    answer.take("ok");
    // Members are initialised in the order written, so the summary is taken out before the answer
    // is moved into `diff`. Swapping them would read a moved-from value.
    return EngineDiff{.summary = answer["summary"].text(), .diff = std::move(answer)};
}

Result<Pack> engine_pack(Engine& engine, const Path& set, const Path& project_folder, const Path& out,
                         const std::optional<Path>& base_manifest) {
    Arguments arguments{"pack"};
    add_option(arguments, "--set", set);
    add_option(arguments, "--project-dir", project_folder);
    add_option(arguments, "--out-set", out);
    // Without a base manifest the option is left out altogether, not passed with an empty value.
    if (base_manifest) add_option(arguments, "--base-manifest", *base_manifest);
    return ask<Pack>(engine, arguments);
}

Result<Merge> engine_merge(Engine& engine, const Sides& sides, const Path& out, std::string_view their_name,
                           const std::optional<Path>& choices_file) {
    auto arguments = three_way("merge", sides);
    add_option(arguments, "--out", out);
    // Added by hand because `add_option` takes a path, and this is a plain name.
    arguments.insert(arguments.end(), {"--their-name", std::string(their_name)});
    if (choices_file) add_option(arguments, "--choices", *choices_file);
    return ask<Merge>(engine, arguments);
}

Result<Carried> engine_carry(Engine& engine, const Sides& sides, const Path& out, const PluginLists& lists) {
    auto arguments = three_way("carry", sides);
    add_option(arguments, "--out", out);
    return ask_with_lists<Carried>(engine, std::move(arguments), lists);
}

Result<Losses> engine_losses(Engine& engine, const Sides& sides, const PluginLists& lists) {
    return ask_with_lists<Losses>(engine, three_way("losses", sides), lists);
}

Result<Frozen> engine_frozen(Engine& engine, const Path& set, std::int64_t track_index) {
    return ask<Frozen>(engine, {"frozen", "--set", to_text(set), "--track", std::to_string(track_index)});
}

// For "Live 11.3.21" the first dot has "Live 11" before it and "3.21" after it. Cutting the text
// before the trailing digits off the first leaves "11", and the second is cut at its next
// non-digit to "3", giving "11.3".
std::optional<std::string> live_major_minor(std::string_view version_text) {
    constexpr std::string_view digits = "0123456789";
    // Starting at 1 and stopping before the last character keeps both sides non-empty for `back`
    // and `front`. Adding to `dot`, rather than subtracting from the size, keeps the test right
    // for an empty text.
    for (std::size_t dot = 1; dot + 1 < version_text.size(); ++dot) {
        const auto before = version_text.substr(0, dot);
        const auto after = version_text.substr(dot + 1);
        // A dot without digits on both sides is passed over, so "v.2 12.0" gives "12.0".
        if (version_text[dot] != '.' || !is_ascii_digit(before.back()) || !is_ascii_digit(after.front())) continue;
        return formatted("{}.{}", before.substr(trim_end(before, digits).size()),
                         after.substr(0, after.find_first_not_of(digits)));
    }
    return std::nullopt;
}

}  // namespace tessolar::engine
