/*
 * Stores the user's answers with a waiting merge and runs it again from that file, as a review's
 * preview or as an ordinary merge step.
 */
#include "collab/resolve.h"

#include <algorithm>

#include "base/identifier.h"
#include "collab/merge/apply.h"
#include "collab/project/list.h"
#include "collab/project/record_file.h"
#include "collab/review/preview.h"

namespace tessolar::collab {
namespace {

// An empty object passes, and so do exactly 10,000 answers, but a single value that is not a text
// refuses them all.
bool are_valid_answers(const json::Value& choices) {
    constexpr std::size_t answers_max = 10'000;
    const auto& answers = choices.members();
    return choices.is_object() && answers.size() <= answers_max &&
           std::ranges::all_of(answers, [](const auto& answer) { return answer.second.is_string(); });
}

}  // namespace

Result<json::Value> resolve(Collab& collab, std::string_view project_id, std::string_view merge_id,
                            const json::Value& choices) {
    TRY(check_id(merge_id));
    if (!are_valid_answers(choices)) return fail("The answers are not valid.");
    TRY_ASSIGN(const auto project, load_writable_project(collab, project_id));
    TRY_ASSIGN(auto client, api_client(collab));
    // Held until the return, so the merge is looked up, given its answers and run again under one
    // lock.
    const auto lock = project_lock(collab, project_id);

    const auto merge = read_pending_merge(project.folder, merge_id);
    if (!merge) return fail("These changes are no longer waiting for answers. Get changes again.");
    const auto choices_file = merge->dir().choices();
    // Must come before both branches, which are handed the file's path and not the answers.
    TRY(write_record(choices_file, choices));

    if (merge->plan.kind == review_plan) return build_review_preview(collab, project_id, *merge, choices_file);
    return merge_step(collab, client, *merge, choices_file);
}

}  // namespace tessolar::collab
