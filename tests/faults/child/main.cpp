// The flow program of the fault sweep. It becomes one computer, runs one flow on one project, and prints one line:
// {"answer": …} or {"failure": "…"}, with the error events that the flow sent and, when the sweep's library is
// preloaded, how many file-changing calls it counted and whether the chosen one came.
//
//     tessolar-faults-flow [--again] HOME ORIGIN EMAIL TOKEN NAME NOW-MS FLOW PROJECT [MORE…]
//
// With --again it then waits for a line on its input; "again" has it run the flow once more, with the faults
// disarmed, as a user would who has made room on the disk, and print a second line.
//
// FLOW is "draft" (the save hook, then the upload), "share", "get_changes", "undo", "accept" or "listen" (with the
// review), "resolve" (with the merge and the answers as JSON text), "leave" (the share that ends live work, with the
// work's start and end as time texts), "open", "open_version" (with the version), or "switch" (to the version given
// after the project, for live work, with a stand-in Live that loads what it is given), "send_for_review",
// "close_review" (with the review), "open_kept" (with the kept copy's id), "live_saved" (Live's report that it saved
// the set given after the project, as the link hands it to the save hook, and the upload that follows), or "create",
// which takes the chosen set and the name in place of the project.

#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "collab/drafts/save_hook.h"
#include "collab/drafts/upload.h"
#include "collab/kept/browse.h"
#include "collab/merge/get_changes.h"
#include "collab/merge/undo.h"
#include "collab/open/create.h"
#include "collab/open/open.h"
#include "collab/project/list.h"
#include "collab/resolve.h"
#include "collab/review/reviews.h"
#include "collab/share/share.h"
#include "desktop/support/recorded.h"
#include "faults/child/machine.h"
#include "json/read.h"
#include "json/write.h"
#include "link/listener.h"
#include "link/messages.h"
#include "link/support/peer_identity.h"
#include "link/support/scripted_live.h"
#include "live/session/save_version.h"
#include "live/session/switch.h"
#include "os/launch.h"
#include "os/pipe.h"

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

/// Live reports that it saved `set`, which the link hands to the save hook unless the set is still our own write. Then
/// the drafts go up, as the uploader takes them.
Result<json::Value> report_live_save(collab::Collab& collab, std::string_view project_id, const Path& set) {
    Recorded<Path> hooked;
    const link::LinkHandlers handlers{.saved = [&](const Path& saved, const auto& uids, const auto& written_over) {
        collab::on_set_saved(collab, saved, uids, written_over);
        hooked.add(saved);
    }};
    const bool taken_for_ours = collab.link.own_writes.holds(set);
    TRY(link::handle_message(collab.link,
                             json::Object{{"type", "saved"}, {"set", json::Object{{"path", to_text(set)}}}}, handlers));
    if (!taken_for_ours && hooked.wait_for(1).empty()) return fail("The save hook never ran.");

    TRY_ASSIGN(const auto project, collab::require_project(collab, project_id));
    TRY_ASSIGN(auto client, collab::api_client(collab));
    TRY(collab::flush_drafts(collab, client, project.folder));
    return json::Value(json::Object{{"hooked", !taken_for_ours}});
}

/// The computer, and a stand-in Live once a flow needs one.
struct Program {
    Program(const Identity& identity, WallTime now) : machine(identity, now) {}

    /// Live runs, with the link listening, and loads whatever set it is given.
    void start_live() {
        if (live) return;
        machine.threads.spawn("link", [this] { link::run_live_link_listener(machine.link, 0, {}, identify_peer()); });
        live.emplace(machine.link);
        live->hello();
        machine.opener.hand = [this](const Path& set) { live->hello(set); };
    }

    Machine machine;
    std::optional<ScriptedLive> live;
};

Result<json::Value> switch_live_work(Program& program, std::string_view project_id, std::string_view version_id) {
    program.start_live();
    auto& collab = program.machine.collab;
    TRY_ASSIGN(const auto project, collab::require_project(collab, project_id));
    TRY_ASSIGN(auto client, collab::api_client(collab));
    const auto lock = collab::project_lock(collab, project_id);
    TRY_ASSIGN(const auto set,
               live::switch_to_version_for_live(collab, client, project_id, project.folder, version_id));
    return json::Value(json::Object{{"set", to_text(set)}});
}

Result<json::Value> run_flow(Program& program, std::string_view flow, const std::vector<std::string>& ids) {
    auto& collab = program.machine.collab;
    const std::string& project_id = ids.at(0);
    if (flow == "draft") return keep_a_draft(collab, project_id);
    if (flow == "share") return collab::share_version(collab, project_id, "", false, collab::Skip{});
    if (flow == "get_changes") return collab::get_changes(collab, project_id);
    if (flow == "undo") return collab::undo_merge(collab, project_id);
    if (flow == "accept") return collab::review_accept(collab, project_id, ids.at(1), "");
    if (flow == "listen") return collab::review_open(collab, project_id, ids.at(1));
    if (flow == "resolve") {
        TRY_ASSIGN(const auto choices, json::parse(ids.at(2)));
        return collab::resolve(collab, project_id, ids.at(1), choices);
    }
    if (flow == "leave") {
        return collab::share_version(collab, project_id, live::automatic_version_note, /*in_live_work=*/true,
                                     collab::KeepOutside{ids.at(1), ids.at(2)});
    }
    if (flow == "open") return collab::open_project(collab, project_id, /*confirm=*/true);
    if (flow == "open_version") return collab::open_version(collab, project_id, ids.at(1));
    if (flow == "switch") return switch_live_work(program, project_id, ids.at(1));
    if (flow == "send_for_review") return collab::send_for_review(collab, project_id, "");
    if (flow == "close_review") return collab::review_close(collab, project_id, ids.at(1));
    if (flow == "open_kept") return collab::kept_open(collab, project_id, ids.at(1));
    if (flow == "live_saved") return report_live_save(collab, project_id, to_path(ids.at(1)));
    if (flow == "create") return collab::create_project(collab, to_path(ids.at(0)), ids.at(1), /*confirm=*/false);
    return fail("There is no flow {}.", flow);
}

/// The line for a run of the flow. It takes the error events that the run sent.
json::Value outcome(const Result<json::Value>& result, Machine& machine) {
    json::Object line;
    if (result) {
        line["answer"] = *result;
    } else {
        line["failure"] = result.error();
    }
    json::Array errors;
    for (auto& event : machine.events.events.take()) {
        if (event.name == "collab://error") errors.push_back(std::move(event.payload));
    }
    line["errors"] = std::move(errors);
    if (auto* calls = preloaded<long()>("tessolar_faults_calls")) line["calls"] = static_cast<std::int64_t>(calls());
    if (auto* hit = preloaded<bool()>("tessolar_faults_hit")) line["hit"] = hit();
    if (auto* what = preloaded<const char*()>("tessolar_faults_what")) line["fault"] = std::string(what());
    return line;
}

void print_line(const json::Value& line) {
    std::puts(json::compact(line).c_str());
    std::fflush(stdout);
}

bool asked_again() {
    os::PipeReader input(os::duplicate_our_stream(0).value());
    return input.read_line().value_or(std::nullopt) == "again";
}

int run(std::vector<std::string> arguments) {
    const bool may_go_again = !arguments.empty() && arguments.front() == "--again";
    if (may_go_again) arguments.erase(arguments.begin());
    if (arguments.size() < 8) {
        std::fputs("usage: tessolar-faults-flow [--again] HOME ORIGIN EMAIL TOKEN NAME NOW-MS FLOW PROJECT [MORE…]\n",
                   stderr);
        return 2;
    }
    const Identity identity{.home = to_path(arguments[0]),
                            .origin = arguments[1],
                            .email = arguments[2],
                            .token = arguments[3],
                            .name = arguments[4]};
    const WallTime now{std::chrono::milliseconds(std::stoll(arguments[5]))};
    const std::string flow = arguments[6];
    const std::vector<std::string> ids(arguments.begin() + 7, arguments.end());
    Program program(identity, now);

    if (auto* arm = preloaded<void()>("tessolar_faults_arm")) arm();
    print_line(outcome(run_flow(program, flow, ids), program.machine));
    if (!may_go_again || !asked_again()) return 0;

    if (auto* disarm = preloaded<void()>("tessolar_faults_disarm")) disarm();
    print_line(outcome(run_flow(program, flow, ids), program.machine));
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
