// The flow program of the fault sweep. It becomes one computer, runs one flow on one project, and prints one line:
// {"answer": …} or {"failure": "…"}, with the error events that the flow sent and, when the sweep's library is
// preloaded, how many file-changing calls it counted and whether the chosen one came.
//
//     tessolar-faults-flow HOME ORIGIN EMAIL TOKEN NAME NOW-MS FLOW PROJECT [REVIEW]
//
// FLOW is "draft" (the save hook, then the upload), "share", "get_changes", "undo", "accept" (with the review), or
// "switch" (to the version given after the project, for live work, with a stand-in Live that loads what it is given).

#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "collab/drafts/save_hook.h"
#include "collab/drafts/upload.h"
#include "collab/merge/get_changes.h"
#include "collab/merge/undo.h"
#include "collab/project/list.h"
#include "collab/review/reviews.h"
#include "collab/share/share.h"
#include "faults/child/machine.h"
#include "json/write.h"
#include "link/listener.h"
#include "link/support/scripted_live.h"
#include "live/session/switch.h"

namespace tessolar::test {
namespace {

/// A function of the preloaded library, or none when it is not there.
template <class F>
F* preloaded(const char* name) {
    return reinterpret_cast<F*>(::dlsym(RTLD_DEFAULT, name));
}

Result<json::Value> keep_a_draft(collab::Collab& collab, std::string_view project_id) {
    TRY_ASSIGN(const auto project, collab::require_project(collab, project_id));
    collab::on_set_saved(collab, collab::project_set(project.folder, project.state), std::nullopt);
    TRY_ASSIGN(auto client, collab::api_client(collab));
    TRY(collab::flush_drafts(collab, client, project.folder));
    return json::Value(json::Object());
}

Result<json::Value> switch_live_work(Machine& machine, std::string_view project_id, std::string_view version_id) {
    machine.threads.spawn("link", [&machine] { link::run_live_link_listener(machine.link, 0, {}); });
    ScriptedLive live(machine.link);
    live.hello();
    machine.opener.hand = [&live](const Path& set) { live.hello(set); };

    auto& collab = machine.collab;
    TRY_ASSIGN(const auto project, collab::require_project(collab, project_id));
    TRY_ASSIGN(auto client, collab::api_client(collab));
    const auto lock = collab::project_lock(collab, project_id);
    TRY_ASSIGN(const auto set,
               live::switch_to_version_for_live(collab, client, project_id, project.folder, version_id));
    return json::Value(json::Object{{"set", to_text(set)}});
}

Result<json::Value> run_flow(Machine& machine, std::string_view flow, const std::vector<std::string>& ids) {
    auto& collab = machine.collab;
    const std::string& project_id = ids.at(0);
    if (flow == "draft") return keep_a_draft(collab, project_id);
    if (flow == "share") return collab::share_version(collab, project_id, "", false, collab::Skip{});
    if (flow == "get_changes") return collab::get_changes(collab, project_id);
    if (flow == "undo") return collab::undo_merge(collab, project_id);
    if (flow == "accept") return collab::review_accept(collab, project_id, ids.at(1), "");
    if (flow == "switch") return switch_live_work(machine, project_id, ids.at(1));
    return fail("There is no flow {}.", flow);
}

json::Value outcome(const Result<json::Value>& result, const Machine& machine) {
    json::Object line;
    if (result) {
        line["answer"] = *result;
    } else {
        line["failure"] = result.error();
    }
    json::Array errors;
    for (const auto& error : machine.events.payloads("collab://error")) errors.push_back(error);
    line["errors"] = std::move(errors);
    if (auto* calls = preloaded<long()>("tessolar_faults_calls")) line["calls"] = static_cast<std::int64_t>(calls());
    if (auto* hit = preloaded<bool()>("tessolar_faults_hit")) line["hit"] = hit();
    return line;
}

int run(const std::vector<std::string>& arguments) {
    if (arguments.size() < 8) {
        std::fputs("usage: tessolar-faults-flow HOME ORIGIN EMAIL TOKEN NAME NOW-MS FLOW PROJECT [REVIEW]\n", stderr);
        return 2;
    }
    const Identity identity{.home = to_path(arguments[0]),
                            .origin = arguments[1],
                            .email = arguments[2],
                            .token = arguments[3],
                            .name = arguments[4]};
    const WallTime now{std::chrono::milliseconds(std::stoll(arguments[5]))};
    Machine machine(identity, now);

    if (auto* arm = preloaded<void()>("tessolar_faults_arm")) arm();
    const auto result =
        run_flow(machine, arguments[6], std::vector<std::string>(arguments.begin() + 7, arguments.end()));
    std::puts(json::compact(outcome(result, machine)).c_str());
    std::fflush(stdout);
    return 0;
}

}  // namespace
}  // namespace tessolar::test

int main(int count, char** values) {
    try {
        return tessolar::test::run(std::vector<std::string>(values + 1, values + count));
    } catch (const std::exception& fault) {
        std::fprintf(stderr, "tessolar-faults-flow: %s\n", fault.what());
        return 3;
    }
}
