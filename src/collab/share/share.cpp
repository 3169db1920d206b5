/*
 * Turns the newest uploaded draft into a version on the service. share_version makes an Offer from
 * the draft and main's head, lets the plug-in check replace its content with a copy that has
 * carried data, and then either adds it to main or keeps it next to main. Only a version added to
 * main becomes this copy's new base; one kept beside it leaves the base alone. Being behind,
 * having nothing to share and losing data are answers for the caller, not failures, and leave main
 * as it is.
 */
#include "collab/share/share.h"

#include <algorithm>

#include "base/diagnostics.h"
#include "base/text.h"
#include "base/unicode.h"
#include "collab/drafts/upload.h"
#include "collab/events.h"
#include "collab/project/layout.h"
#include "collab/project/list.h"
#include "collab/project/record_file.h"
#include "collab/share/carried_list.h"
#include "collab/share/carry.h"
#include "collab/transfer/set_pieces.h"
#include "collab/transfer/upload.h"
#include "collab/versions/body.h"
#include "collab/versions/fetch.h"
#include "engine/answers.h"
#include "engine/commands.h"
#include "os/atomic_write.h"
#include "service/operations.h"

namespace tessolar::collab {
namespace {

/// What is about to become a version.
struct Offer {
    // The head as it was when sharing began. The version names it in its history, and a refusal as
    // behind means that main has moved past it.
    service::Head head;
    std::string draft_id;
    /// The draft's own set for as long as nothing is carried into it.
    CarryOutcome content;
};

json::Value behind() {
    return json::Object{{"behind", true}};
}

json::Value nothing_to_share() {
    return json::Object{{"message", "There are no changes to share."}, {"nothingToShare", true}};
}

// The items are null when the check itself failed, which tells the caller that the losses are
// unknown, not that there are none.
json::Value losing(json::Value items, const service::Head& head) {
    return json::Object{{"losing", std::move(items)}, {"number", head.number}};
}

json::Value kept(const Offer& offer, std::optional<std::int64_t> number) {
    return json::Object{{"kept", true}, {"lost", offer.content.lost}, {"number", number}};
}

Result<json::Value> answer_to_refusal(const service::ApiError& error) {
    if (error.error == "behind") return behind();
    if (error.error != "files_removed") return fail(error.message);
    return fail("Only the Owner can remove files from the project. Put these back, or ask the Owner: {}",
                join(error_paths(error), ", "));
}

/// A head from the time of the live work was made by someone in the room, so the set already holds it.
bool head_is_outside_live_work(const LossCheck& check, const service::ProjectStatus& status) {
    const auto* const period = std::get_if<KeepOutside>(&check);
    if (period == nullptr) return false;
    const auto created = status.value["head"]["createdAt"].as_string();
    // Both ends count as inside the period. A head without a readable time counts as outside, so
    // the work is then kept beside main and not added to it.
    return !created || *created < period->from || *created > period->to;
}

std::string live_work_note(std::int64_t head_number, std::span<const engine::Lost> lost) {
    if (lost.empty()) return formatted("Live work, kept next to version {}", head_number);

    constexpr std::size_t named_max = 3;
    std::vector<std::string> items;
    // The smaller of the two counts keeps first() within the span. Five losses give three names
    // and "2 more"; three give just the names.
    for (const auto& item : lost.first(std::min(lost.size(), named_max))) {
        items.push_back(formatted("{} on {}", item.device, item.track));
    }
    if (lost.size() > named_max) items.push_back(formatted("{} more", lost.size() - named_max));
    return formatted("Live work, kept next to version {}, which has {}", head_number, join(items, ", "));
}

/// Carries into the offer what plug-in data can be carried, and lists the rest as lost. Only the check, and a list of
/// what was carried before that cannot be read, can fail.
Result<> protect_plugin_data(Collab& collab, service::ApiClient& client, const Project& project, Offer& offer) {
    TRY_ASSIGN(const auto stale, read_carried_list(project.folder));
    TRY_ASSIGN(const auto report, check_losses(collab, client, project, offer.head.id, offer.content.set, stale));
    // Set before carrying is tried, so a carry that fails or finds nothing leaves the full list
    // next to the draft's own set.
    offer.content.lost = report.lost;
    if (report.lost.empty()) return {};

    auto carried = carry_plugin_data(collab, project.folder, offer.content.set, report, stale);
    if (!carried) {
        diagnose("[collab] could not take plug-in data from version {}: {}", offer.head.number, carried.error());
    } else if (*carried) {
        // Set, manifest and lists are replaced together, and lost then holds only what was left
        // over after carrying.
        offer.content = std::move(**carried);
    }
    return {};
}

/// Makes the body of the offer's version, and sees to it that storage has all that the body names.
Result<NewVersion> prepare_version(Collab& collab, service::ApiClient& client, const Project& project,
                                   const Offer& offer, VersionKind kind, std::string_view note) {
    const auto& [set, manifest] = offer.content.set;
    // Compared with this copy's base and not with the head, which may be newer during live work.
    TRY_ASSIGN(const auto diff, engine_diff(collab.engine, layout::base_set(project.folder), set));
    emit_progress(collab, project.state.project_id, Step::saving);

    // Everything else went up with the draft.
    if (!offer.content.carried.empty()) {
        // The carried copy has a hash of its own, so the draft's upload did not cover it.
        const UploadFile carried_set{
            .path = set, .sha256 = manifest.set.sha256, .size = manifest.set.size, .piece_size = set_piece_size};
        TRY(upload_blobs(collab, client, project.state.project_id, {&carried_set, 1}));
    }

    auto body = version_body(kind, manifest, main_set_name(project.state));
    add_history(body, offer.head.id, offer.draft_id, diff);
    body.note = note_to_send(note);
    return body;
}

/// The state goes last. Until it is written this copy is merely behind, and getting changes mends the rest.
Result<> make_base(const Project& project, const Offer& offer, const service::Created& version) {
    const auto& folder = project.folder;
    TRY(os::write_file_atomic(offer.content.set.path, layout::base_set(folder)));
    TRY(write_record(layout::base_manifest(folder), offer.content.set.manifest));
    TRY(add_carried_losses(folder, offer.content.stale));

    auto state = project.state;
    state.base_version_id = version.id;
    // When the answer has no number, a base of 7 becomes 8.
    state.base_number = version.number.value_or(state.base_number + 1);
    return write_state(folder, state);
}

Result<json::Value> add_to_main(Collab& collab, service::ApiClient& client, const Project& project, const Offer& offer,
                                std::string_view note) {
    TRY_ASSIGN(auto body, prepare_version(collab, client, project, offer, VersionKind::main, trim(note)));
    const auto version = post_version(collab, client, project.state.project_id, body);
    if (!version) return answer_to_refusal(version.error());

    // Reached only when the service took the version, so a refusal leaves the base and the state
    // as they were.
    TRY(make_base(project, offer, *version));
    return json::Object{{"fromOwner", offer.content.carried}, {"number", version->number}, {"versionId", version->id}};
}

/// Automatic saves come again and again, so one draft is kept next to one head only once. Without the hint of the last
/// one, a draft is only kept there once more.
Result<json::Value> keep_next_to_main(Collab& collab, service::ApiClient& client, const Project& project,
                                      const Offer& offer) {
    const auto record_file = layout::kept_file(project.folder);
    const auto fp = project.state.last_draft_fp.value_or("");
    // The same work under another head is kept again, as it then stands next to another version.
    // Keeping does not change the base, so without this test the same draft would pass
    // changes_since_base on the next call and be posted once more.
    if (const auto last = read_hint<Kept>(record_file);
        last && engine::same_work(last->fp, fp) && last->head == offer.head.id) {
        return kept(offer, last->number);
    }

    const auto note = live_work_note(offer.head.number, offer.content.lost);
    TRY_ASSIGN(auto body, prepare_version(collab, client, project, offer, VersionKind::kept, note));
    const auto version = post_version(collab, client, project.state.project_id, body);
    if (!version) return answer_to_refusal(version.error());

    write_hint(record_file, Kept{.fp = fp, .head = offer.head.id, .number = version->number});
    return kept(offer, version->number);
}

}  // namespace

Result<json::Value> share_version(Collab& collab, std::string_view project_id, std::string_view note, bool in_live_work,
                                  const LossCheck& check) {
    TRY_ASSIGN(auto project, load_writable_project(collab, project_id));
    TRY_ASSIGN(auto client, api_client(collab));
    const auto lock = project_lock(collab, project_id);

    // Flushing may upload a newer draft and note it in the state, so the state is read after it.
    TRY(flush_drafts(collab, client, project.folder));
    TRY_ASSIGN(project.state, read_state(project.folder));
    TRY_ASSIGN(const auto status, get_status(client, project_id));
    TRY_ASSIGN(const auto head, require_head(status));
    const bool main_moved_on = head.id != project.state.base_version_id;
    // Outside live work a newer head has to be taken in first. In live work the set may already
    // hold it, so sharing goes on.
    if (main_moved_on && !in_live_work) return behind();

    TRY_ASSIGN(auto changes, changes_since_base(collab, project));
    if (!changes) return nothing_to_share();
    Offer offer{.head = head, .draft_id = std::move(changes->draft_id), .content = {.set = std::move(changes->set)}};

    const bool asks = std::holds_alternative<Ask>(check);
    if (!std::holds_alternative<Skip>(check)) {
        if (const auto checked = protect_plugin_data(collab, client, project, offer); !checked) {
            // Without Ask a failed check ends the share, so the set is not posted unchecked.
            if (!asks) return fail(checked.error());
            diagnose("[collab] could not compare the set with version {}: {}", head.number, checked.error());
            return losing(nullptr, head);
        }
    }
    // True only when data was carried and the copy equals the newest version's set, so posting it
    // would add a version with no new work.
    if (offer.content.same) return nothing_to_share();

    const bool loses_data = !offer.content.lost.empty();
    if (loses_data && asks) return losing(offer.content.lost, head);
    // With Ask or Skip nothing is listed as lost at this point and no period is given, so the work
    // goes to main. With KeepOutside, a loss or a newer head from outside the period sends it
    // beside main. A newer head made within the period, with nothing lost, still leads to main.
    if (loses_data || (main_moved_on && head_is_outside_live_work(check, status))) {
        return keep_next_to_main(collab, client, project, offer);
    }
    return add_to_main(collab, client, project, offer, note);
}

}  // namespace tessolar::collab
