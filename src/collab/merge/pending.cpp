/*
 * Reads a stored merge plan back from its folder and turns the engine's outcomes into what the
 * user gets: a JSON answer with the open conflicts, or a sentence saying why no set came out.
 */
#include "collab/merge/pending.h"

#include "base/text.h"
#include "base/unicode.h"
#include "collab/project/record_file.h"

namespace tessolar::collab {

Result<PendingMerge> read_pending_merge(const Path& folder, std::string_view id) {
    PendingMerge merge{.folder = folder, .id = std::string(id)};
    // The plan's path comes from `folder` and `id`, so both must be set before this read.
    TRY_ASSIGN(merge.plan, read_record<Plan>(merge.dir().plan()));
    return merge;
}

json::Value choices_needed(const PendingMerge& merge, const engine::NeedsChoice& outcome) {
    return json::Object{{"conflicts", outcome.conflicts}, {"mergeId", merge.id}};
}

std::string merge_error_text(const engine::Merge& outcome) {
    if (const auto* const mismatch = std::get_if<engine::VersionMismatch>(&outcome)) {
        return formatted("These sets were saved by different Live releases ({} and {}), so they cannot be combined.",
                         mismatch->mine, mismatch->theirs);
    }
    if (const auto* const check = std::get_if<engine::FailedCheck>(&outcome)) {
        const auto text = formatted("The combined set did not pass the safety check, so nothing was changed. {}",
                                    join(check->problems, " "));
        // With no problems to join, the text would end in the space before the last placeholder,
        // so its end is trimmed.
        return std::string(trim_end(text));
    }
    if (const auto* const error = std::get_if<engine::Error>(&outcome)) {
        return formatted("Could not combine the changes: {}", error->message);
    }
    return "Could not combine the changes.";
}

}  // namespace tessolar::collab
