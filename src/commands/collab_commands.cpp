/*
 * Registers the project, merge, version and review commands, each as a name, a place to run, its
 * arguments and a lambda that calls into `collab`. Text arguments arrive as views or references
 * into the decoded tuple, which lasts only until the work returns, so anything that outlives the
 * call needs its own copy. All but `collab_live` run on the pool, where invocations can overlap
 * and share the one `Collab`. That object and the dialogs are held by reference and have to
 * outlive the table's use.
 */
#include "commands/collab_commands.h"

#include <optional>
#include <string>

#include "collab/kept/browse.h"
#include "collab/merge/get_changes.h"
#include "collab/merge/undo.h"
#include "collab/open/create.h"
#include "collab/open/open.h"
#include "collab/resolve.h"
#include "collab/review/reviews.h"
#include "collab/share/share.h"
#include "collab/status/local.h"

namespace tessolar::commands {
namespace {

using Text = std::string_view;
using Note = std::optional<std::string>;
using Flag = std::optional<bool>;

// `id` rather than `text` makes decoding run `check_id` on the value before the work sees it.
// Sharing the constants keeps key and check the same across the commands.
constexpr auto project_id = id("projectId");
constexpr auto review_id = id("reviewId");
constexpr auto optional_note = optional_text("note");

Result<json::Value> choose_set(desktop::Dialogs& dialogs) {
    const auto path = dialogs.choose_file(
        {.title = "Choose an Ableton Live set", .filter_name = "Ableton Live set", .extension = "als"});
    // A dialog that gives no path is no failure: the page gets a JSON null instead of a rejection.
    if (!path) return nullptr;

    // A path that is not Unicode would come back from the page as the name of another file.
    const auto path_text = to_text(*path);
    if (to_path(path_text) != *path) return unexplained_failure();
    return json::Object{{"path", path_text}};
}

// `sure` picks the loss check: true gives `Skip`, false gives `Ask`. `in_live_work` is asked on
// each call, because its answer can change between two saves.
Result<json::Value> save_version(const CollabCommands& uses, Text project, Text note, bool sure) {
    const auto check = sure ? collab::LossCheck(collab::Skip{}) : collab::Ask{};
    return share_version(uses.collab, project, note, uses.in_live_work(project), check);
}

// `collab` and `dialogs` are reference parameters, so capturing them by reference binds to the
// caller's objects and stays valid after this returns. A local variable captured the same way
// would dangle.
void add_project_commands(Table& table, collab::Collab& collab, desktop::Dialogs& dialogs) {
    table.add("collab_local", on_pool, takes(project_id), [&](Text project) { return local_status(collab, project); });
    table.add("collab_choose_set", on_pool, takes(), [&] { return choose_set(dialogs); });
    table.add("collab_create", on_pool, takes(text("setPath"), text("name"), optional_flag("confirm")),
              [&](Text set, Text name, Flag confirm) {
                  // A missing or null `confirm` counts as false, so only an explicit true
                  // confirms.
                  return create_project(collab, to_path(set), name, confirm.value_or(false));
              });
    table.add("collab_open", on_pool, takes(project_id, optional_flag("confirm")),
              [&](Text project, Flag confirm) { return open_project(collab, project, confirm.value_or(false)); });
    table.add("collab_open_version", on_pool, takes(project_id, id("versionId")),
              [&](Text project, Text version) { return open_version(collab, project, version); });
    table.add("collab_open_my_set", on_pool, takes(project_id),
              [&](Text project) { return open_my_set(collab, project); });
    table.add("collab_kept_list", on_pool, takes(project_id), [&](Text project) { return kept_list(collab, project); });
    table.add("collab_kept_open", on_pool, takes(project_id, text("id")),
              [&](Text project, Text copy) { return kept_open(collab, project, copy); });
}

void add_merge_commands(Table& table, collab::Collab& collab) {
    table.add("collab_get_changes", on_pool, takes(project_id),
              [&](Text project) { return get_changes(collab, project); });
    // `choices` is handed over as raw JSON: decoding demands the key but accepts any shape, so
    // judging the content is left to `resolve`.
    table.add(
        "collab_resolve", on_pool, takes(project_id, id("mergeId"), any_value("choices")),
        [&](Text project, Text merge, const json::Value& choices) { return resolve(collab, project, merge, choices); });
    table.add("collab_undo_merge", on_pool, takes(project_id),
              [&](Text project) { return undo_merge(collab, project); });
}

// These lambdas copy `uses`, since `save_version` needs `in_live_work` as well. The copy has its
// own `std::function`, while its references still point to the shared objects.
void add_version_commands(Table& table, const CollabCommands& uses) {
    table.add("collab_share", on_pool, takes(project_id, optional_note), [uses](Text project, const Note& note) {
        return share_version(uses.collab, project, note.value_or(""), /*in_live_work=*/false, collab::Skip{});
    });
    table.add("collab_save_version", on_pool, takes(project_id, optional_note, optional_flag("sure")),
              [uses](Text project, const Note& note, Flag sure) {
                  return save_version(uses, project, note.value_or(""), sure.value_or(false));
              });
}

void add_review_commands(Table& table, collab::Collab& collab) {
    table.add("collab_send_for_review", on_pool, takes(project_id, optional_note),
              [&](Text project, const Note& note) { return send_for_review(collab, project, note.value_or("")); });
    table.add("collab_review_open", on_pool, takes(project_id, review_id),
              [&](Text project, Text review) { return review_open(collab, project, review); });
    table.add("collab_review_accept", on_pool, takes(project_id, review_id, optional_note),
              [&](Text project, Text review, const Note& note) {
                  return review_accept(collab, project, review, note.value_or(""));
              });
    table.add("collab_review_close", on_pool, takes(project_id, review_id),
              [&](Text project, Text review) { return review_close(collab, project, review); });
}

}  // namespace

void add_collab_commands(Table& table, const CollabCommands& uses) {
    add_project_commands(table, uses.collab, uses.dialogs);
    add_merge_commands(table, uses.collab);
    add_version_commands(table, uses);
    add_review_commands(table, uses.collab);
    // The capture binds to the link inside `Collab` and not to `uses`, which may be gone by the
    // time of a call. Running on the main thread holds up the user interface, so `live_status` has
    // to stay short.
    table.add("collab_live", on_main, takes(), [&link = uses.collab.link] { return live_status(link); });
}

}  // namespace tessolar::commands
