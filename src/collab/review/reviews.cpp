/*
 * Takes a member's changes through a round of listening before they go into main. Sending posts
 * the newest uploaded draft. Opening gathers the base, main's head and the draft in one folder per
 * review, records a plan of what was combined and builds a preview. Accepting packs that preview
 * and posts it as main's next version, and closing clears the folder away. The folder and its plan
 * carry a review from one call to the next, so accepting needs an earlier opening, and both run
 * under the project's lock.
 */
#include "collab/review/reviews.h"

#include <algorithm>

#include "base/identifier.h"
#include "base/text.h"
#include "base/unicode.h"
#include "collab/drafts/upload.h"
#include "collab/project/folders.h"
#include "collab/project/list.h"
#include "collab/project/names.h"
#include "collab/project/outside.h"
#include "collab/project/record_file.h"
#include "collab/review/files.h"
#include "collab/review/preview.h"
#include "collab/share/changes.h"
#include "collab/transfer/sync.h"
#include "collab/transfer/upload.h"
#include "collab/versions/body.h"
#include "collab/versions/fetch.h"
#include "engine/commands.h"
#include "os/file_system.h"
#include "os/temporary.h"
#include "service/operations.h"

namespace tessolar::collab {
namespace {

// Looks the id up in the project's list of open reviews, so a closed review and an id that never
// existed get the same failure.
Result<service::Review> find_open_review(service::ApiClient& client, std::string_view project_id,
                                         std::string_view review_id) {
    TRY_ASSIGN(const auto open, api_get_reviews(client, project_id));
    const auto review = std::ranges::find(open.reviews, review_id, &service::Review::id);
    if (review == open.reviews.end()) return fail("This review is no longer open.");
    return *review;
}

/// Gathers the three sets in the review's folder, from nothing, and writes the plan. The project folder gets the files
/// of both sides that it lacks; none of its own is replaced. A failure leaves no review folder.
Result<PendingMerge> prepare_review_dir(Collab& collab, service::ApiClient& client, const Project& project,
                                        const service::Review& review, const service::Head& head) {
    const auto& project_id = project.state.project_id;
    const auto preview_name = review_copy_name(project.state, review.author.name);
    // A review that was opened before may have a preview with the listener's saves in it. Its
    // record lies in the folder that is discarded below, so the copy has to be made while that
    // record can still be read.
    if (const auto heard_before = read_pending_merge(project.folder, review.id)) {
        TRY(keep_saved_preview(collab, *heard_before));
    }
    TRY(keep_unclaimed_preview(collab, project.folder, join_rel(project.folder, preview_name)));
    PendingMerge merge{.folder = project.folder, .id = review.id};
    const auto dir = merge.dir();
    os::discard(dir.path);
    if (const auto made = os::create_folders(dir.path); !made) return fail(made.error().text);
    // The downloads below can fail halfway. Until keep() is reached, half_made removes the folder
    // on return, so no sets without a plan are left for a later call.
    auto half_made = os::Temporary::folder(dir.path);

    TRY_ASSIGN(const auto draft_version, get_version_download(client, project_id, review.draft.id));
    TRY_ASSIGN(const auto head_version, get_version_download(client, project_id, head.id));
    TRY(sync_files_with_cache(collab, project_id, project.folder, head_version.files, std::nullopt));
    TRY(sync_files_with_cache(collab, project_id, project.folder, draft_version.files, std::nullopt));
    TRY(download_set(collab, draft_version, dir.draft_set()));
    TRY(download_set(collab, head_version, dir.head_set()));
    TRY(download_manifest(client, project_id, head.id, dir.head_manifest()));
    TRY_ASSIGN(const auto base_id, get_merge_base(client, project_id, review.draft.id, head.id));
    TRY_ASSIGN(const auto base_version, get_version_download(client, project_id, base_id));
    TRY(download_set(collab, base_version, dir.base_set()));
    TRY(write_record(dir.combined_files(), combined_files(base_version, head_version, draft_version)));

    // Accepting reads head_id, draft_id and review_note back from this plan, so the new version is
    // tied to the head that was heard, even when main has a newer one by then.
    merge.plan = {.kind = std::string(review_plan),
                  .base_id = base_id,
                  .head_id = head.id,
                  .head_number = head.number,
                  .their_name = review.author.name,
                  .review_id = review.id,
                  .draft_id = review.draft.id,
                  .preview = preview_name,
                  .review_note = review.note};
    TRY(write_record(dir.plan(), merge.plan));
    TRY(note_untouched_preview(merge));
    half_made.keep();
    return merge;
}

/// Packs the preview as the listener left it, uploads it, and makes the body of its version.
Result<NewVersion> prepare_accepted_version(Collab& collab, service::ApiClient& client, const Project& project,
                                            const PendingMerge& review, std::string_view note) {
    const auto& [folder, state] = project;
    const auto dir = review.dir();
    const auto accepted = dir.accepted_set();
    TRY_ASSIGN(const auto preview, preview_set(review));
    TRY_ASSIGN(auto packing,
               pack_into_project(collab, preview, folder, accepted, dir.head_manifest(), SetAuthor::other_member));
    // A reference into packing. The combined file list has to be in it before the upload reads it,
    // and version_body moves it away afterwards, so it must not be used past that call.
    auto& manifest = packing.pack.manifest;
    TRY_ASSIGN(const auto files, read_record<std::vector<engine::FileEntry>>(dir.combined_files()));
    TRY(use_combined_files(manifest, files));
    TRY(upload_set_and_files(collab, client, state.project_id, folder, accepted, manifest));
    tell_left_out(collab, state.project_id, packing.left_out);
    TRY_ASSIGN(const auto diff, engine_diff(collab.engine, dir.head_set(), accepted));

    auto body = version_body(VersionKind::main, std::move(manifest), main_set_name(state));
    add_history(body, review.plan.head_id, review.plan.draft_id, diff);
    // The caller has trimmed the note, so one of three blanks arrives empty and the plan's note is
    // sent. If the plan has none either, an empty text is passed on.
    body.note = note_to_send(note.empty() ? review.plan.review_note.value_or("") : note);
    body.review_id = review.id;
    return body;
}

// Builds the preview anew through review_open, which fetches the current head and keeps what the
// listener saved in the old preview. The caller must have let go of the project's lock, because
// review_open takes it itself.
Result<json::Value> listen_again(Collab& collab, std::string_view project_id, std::string_view review_id) {
    TRY_ASSIGN(auto review, review_open(collab, project_id, review_id));
    return json::Object{{"listenAgain", true},
                        {"message", "Main changed while you listened. Listen again."},
                        {"review", std::move(review)}};
}

std::string refusal_text(const service::ApiError& error) {
    if (error.error != "files_removed") return error.message;
    return formatted("Only the Owner can remove files from the project. These files would be removed: {}",
                     join(error_paths(error), ", "));
}

}  // namespace

Result<json::Value> send_for_review(Collab& collab, std::string_view project_id, std::string_view note) {
    TRY_ASSIGN(auto project, load_writable_project(collab, project_id));
    TRY_ASSIGN(auto client, api_client(collab));
    const auto lock = project_lock(collab, project_id);

    // Flushing can change which draft is the newest, so the state is read again before
    // changes_since_base looks at its draft fields.
    TRY(flush_drafts(collab, client, project.folder));
    TRY_ASSIGN(project.state, read_state(project.folder));
    TRY_ASSIGN(const auto changes, changes_since_base(collab, project));
    if (!changes) return fail("There are no changes to send.");

    TRY_ASSIGN(const auto review, api_post_review(client, project_id, changes->draft_id, note_to_send(trim(note))));
    return json::Object{{"reviewId", review.id}};
}

Result<json::Value> review_open(Collab& collab, std::string_view project_id, std::string_view review_id) {
    TRY(check_id(review_id));
    TRY_ASSIGN(const auto project, load_writable_project(collab, project_id));
    TRY_ASSIGN(auto client, api_client(collab));
    const auto lock = project_lock(collab, project_id);

    // The review is looked up before its folder is touched, so an id that is not open leaves an
    // earlier preview as it was.
    TRY_ASSIGN(const auto review, find_open_review(client, project_id, review_id));
    TRY_ASSIGN(const auto status, get_status(client, project_id));
    TRY_ASSIGN(const auto head, require_head(status));
    TRY_ASSIGN(const auto merge, prepare_review_dir(collab, client, project, review, head));
    return build_review_preview(collab, project_id, merge, std::nullopt);
}

Result<json::Value> review_accept(Collab& collab, std::string_view project_id, std::string_view review_id,
                                  std::string_view note) {
    TRY(check_id(review_id));
    TRY_ASSIGN(auto project, load_writable_project(collab, project_id));
    TRY_ASSIGN(auto client, api_client(collab));
    auto lock = project_lock(collab, project_id);

    TRY_ASSIGN(project.state, read_state(project.folder));
    TRY_ASSIGN(const auto review, read_heard_review(project.folder, review_id));
    TRY_ASSIGN(const auto preview, preview_set(review));
    // Live may save the preview while it is packed and sent, and the project's lock does not stop it.
    const auto packed = os::file_mark(preview);
    TRY_ASSIGN(auto body, prepare_accepted_version(collab, client, project, review, trim(note)));
    const auto version = post_version(collab, client, project_id, body);
    // Runs only once the version exists. Its failure is dropped, because an error here would tell
    // the listener that accepting had failed. After a refusal the folder and the preview are still
    // there.
    if (version) std::ignore = end_review(collab, project.folder, review_id, packed);
    lock.unlock();

    // Suppose the preview was built on version 12 and main is at 13 by now: the service answers
    // behind, nothing is added, and the listener gets a new preview that combines the draft with
    // 13.
    if (!version && version.error().error == "behind") return listen_again(collab, project_id, review_id);
    if (!version) return fail(refusal_text(version.error()));

    TRY(open_set_in_live(collab, project_id, project_set(project.folder, project.state)));
    return json::Object{{"number", version->number}, {"versionId", version->id}};
}

Result<json::Value> review_close(Collab& collab, std::string_view project_id, std::string_view review_id) {
    TRY(check_id(review_id));
    TRY_ASSIGN(const auto project, require_project(collab, project_id));
    const auto lock = project_lock(collab, project_id);

    // No mark is passed, so a save made at any time since the preview was built counts as the
    // listener's. The review is not looked up on the service, so one that is closed there can
    // still be cleared here.
    TRY(end_review(collab, project.folder, review_id, std::nullopt));
    return json::Object();
}

}  // namespace tessolar::collab
