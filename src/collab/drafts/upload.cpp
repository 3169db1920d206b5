#include "collab/drafts/upload.h"

#include <algorithm>

#include "collab/drafts/pack.h"
#include "collab/drafts/queue.h"
#include "collab/project/list.h"
#include "collab/project/names.h"
#include "collab/project/record_file.h"
#include "collab/transfer/upload.h"
#include "collab/versions/body.h"
#include "os/file.h"
#include "os/file_system.h"
#include "service/error.h"
#include "service/operations.h"

namespace tessolar::collab {
namespace {

using service::ApiError;

/// What the draft changed, for the version's history. A diff that is missing or damaged only leaves the history
/// without the details; one that cannot be read just now may be later, so the draft waits.
Result<json::Value> read_diff(const Path& folder, const Item& draft) {
    return find_record_or_empty<json::Value>(join_rel(folder, draft.diff));
}

NewVersion draft_body(const State& state, const Item& draft, engine::Manifest manifest, json::Value diff) {
    const auto parent_id = draft.parent_id.value_or(state.last_draft_id.value_or(state.base_version_id));
    const engine::EngineDiff changes{draft.summary, std::move(diff)};
    auto body = version_body(VersionKind::draft, std::move(manifest), main_set_name(state));
    add_history(body, parent_id, draft.second_parent_id, changes);
    return body;
}

service::ApiResult<service::Created> post_draft(Collab& collab, service::ApiClient& client, const Path& folder,
                                                const State& state, const Item& draft, engine::Manifest manifest,
                                                json::Value diff) {
    TRY(upload_set_and_files(collab, client, state.project_id, folder, join_rel(folder, draft.packed), manifest));
    // The manifest goes into the body rather than a copy of it.
    return post_version(collab, client, state.project_id,
                        draft_body(state, draft, std::move(manifest), std::move(diff)));
}

/// The service waits for files that were deleted here before they were sent: nobody will ever send them. The set
/// goes by its name on the service, which need not be a file here; it is sent from the draft's own copy, which is.
bool waits_for_what_is_gone(const Path& folder, const State& state, const ApiError& error) {
    return std::ranges::any_of(service::error_paths(error), [&](const std::string& path) {
        if (path == main_set_name(state)) return false;
        const auto file = safe_join(folder, path);
        return !file || !os::is_file(*file);
    });
}

/// A failure that leaves the draft as sendable as it was. A 401 refuses this computer's sign-in, not the draft.
bool may_pass(const Path& folder, const State& state, const ApiError& error) {
    if (error.error == file_changed_code) return false;
    if (error.error == "missing_files") return !waits_for_what_is_gone(folder, state, error);
    return error.status == 0 || error.status == 401 || error.status == 429 || error.status >= 500;
}

std::string refusal_reason(const ApiError& error) {
    return error.error == "version_mismatch" ? "This set was saved by a different Live version than the project uses."
                                             : error.message;
}

void remove_draft(Queue& queue, const Item& draft) {
    std::erase_if(queue.items, [&](const Item& queued) { return queued.packed == draft.packed; });
}

/// Drops a draft that can never be sent, and fails with the sentence that now stops the queue.
std::unexpected<std::string> give_up(const Path& folder, const Item& draft, std::string reason) {
    // Should this fail, the draft is simply given up once more.
    std::ignore = change_queue(folder, [&](Queue& queue) {
        remove_draft(queue, draft);
        queue.stopped = reason;
    });
    return fail(std::move(reason));
}

/// A draft whose own file is gone can never be sent. One whose file cannot be read just now may be later.
std::unexpected<std::string> cannot_read(const Path& folder, const Item& draft, const Path& file,
                                         const os::Error& error) {
    auto reason = unreadable(file, error);
    return error.missing() ? give_up(folder, draft, std::move(reason)) : fail(std::move(reason));
}

Result<engine::Manifest> read_manifest(const Path& folder, const Item& draft) {
    const auto file = join_rel(folder, draft.manifest);
    auto manifest = parse_record_file<engine::Manifest>(file);
    if (!manifest) return cannot_read(folder, draft, file, manifest.error());
    if (!*manifest) return give_up(folder, draft, manifest->error());
    return *std::move(manifest);
}

/// Looked for before sending: the upload would take a set that it cannot open for a failure that may pass.
Result<> find_packed_set(const Path& folder, const Item& draft) {
    const auto file = join_rel(folder, draft.packed);
    if (const auto found = os::file_info(file); !found) return cannot_read(folder, draft, file, found.error());
    return {};
}

Result<> upload_draft(Collab& collab, service::ApiClient& client, const Path& folder, const Item& draft) {
    TRY_ASSIGN(auto state, read_state(folder));
    TRY_ASSIGN(auto manifest, read_manifest(folder, draft));
    TRY(find_packed_set(folder, draft));
    TRY_ASSIGN(auto diff, read_diff(folder, draft));

    const auto created = post_draft(collab, client, folder, state, draft, std::move(manifest), std::move(diff));
    if (!created && may_pass(folder, state, created.error())) return fail(created.error().message);
    if (!created) return give_up(folder, draft, refusal_reason(created.error()));

    // The state before the queue: an interruption between the two posts the draft twice, and never loses it.
    state.last_draft_id = created->id;
    state.last_draft_fp = draft.fp;
    state.last_draft_packed = draft.packed;
    state.last_draft_manifest = draft.manifest;
    TRY(write_state(folder, state));
    // A later draft that the service took shows that what stopped an earlier one is past.
    return change_queue(folder, [&](Queue& queue) {
        remove_draft(queue, draft);
        queue.stopped.reset();
    });
}

}  // namespace

Result<> upload_drafts(Collab& collab, service::ApiClient& client, const Path& folder) {
    while (true) {
        TRY_ASSIGN(const auto queue, load_queue(folder));
        if (queue.items.empty()) return queue.stopped ? fail(*queue.stopped) : Result<>{};
        TRY(upload_draft(collab, client, folder, queue.items.front()));
    }
}

Result<> flush_drafts(Collab& collab, service::ApiClient& client, const Path& folder) {
    TRY(upload_drafts(collab, client, folder));
    TRY_ASSIGN(const auto state, read_state(folder));
    TRY_ASSIGN(const bool made, pack_draft(collab, folder, state, Progress::shown));
    if (!made) return {};
    return upload_drafts(collab, client, folder);
}

}  // namespace tessolar::collab
