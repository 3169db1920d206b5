#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "collab/records/project.h"
#include "json/record.h"

namespace tessolar::collab {

/// What a merge or a review preview was prepared from, so that a later step can check and finish it.
struct Plan {
    std::string kind;  ///< "get_changes" or "review".
    std::string base_id;
    std::string head_id;
    std::int64_t head_number = 0;
    std::string their_name;
    std::optional<std::string> state_base;  ///< Getting changes: the state's base version at the time.
    std::optional<std::string> mine_id;     ///< Getting changes: the version that stands for the own set.
    std::optional<std::string> mine_fp;     ///< Getting changes: the own set's fingerprint at the time.
    std::optional<std::string> review_id;
    std::optional<std::string> draft_id;  ///< A review: its draft.
    std::optional<std::string> preview;   ///< A review: the file name of the preview set.
    std::optional<std::string> review_note;

    bool operator==(const Plan&) const = default;
};
constexpr auto describe(json::Tag<Plan>) {
    return json::record("Plan",                                            //
                        json::required("kind", &Plan::kind),               //
                        json::required("baseId", &Plan::base_id),          //
                        json::required("headId", &Plan::head_id),          //
                        json::required("headNumber", &Plan::head_number),  //
                        json::required("theirName", &Plan::their_name),    //
                        json::defaulted("stateBase", &Plan::state_base),   //
                        json::defaulted("mineId", &Plan::mine_id),         //
                        json::defaulted("mineFp", &Plan::mine_fp),         //
                        json::defaulted("reviewId", &Plan::review_id),     //
                        json::defaulted("draftId", &Plan::draft_id),       //
                        json::defaulted("preview", &Plan::preview),        //
                        json::defaulted("reviewNote", &Plan::review_note));
}

/// The mark of a review's preview when it was last known to hold nothing of the listener's, in `preview-untouched`.
struct Untouched {
    std::uint64_t size = 0;
    std::uint64_t modified_ns = 0;
};
constexpr auto describe(json::Tag<Untouched>) {
    return json::record("Untouched", json::required("size", &Untouched::size),
                        json::required("modified_ns", &Untouched::modified_ns));
}

/// What a merge replaced, so that it can be undone. The three kept files are relative to the project folder.
struct BeforeMerge {
    State state;
    std::string merge_id;
    std::string set;
    std::string base;
    std::string base_manifest;
    std::optional<std::string> new_set;  ///< The merged set's file name; none when it was written in place.
    std::optional<std::string> head;     ///< The version that the merge made the base. Older records lack it.

    bool operator==(const BeforeMerge&) const = default;
};
constexpr auto describe(json::Tag<BeforeMerge>) {
    return json::record("BeforeMerge",                                                //
                        json::required("state", &BeforeMerge::state),                 //
                        json::required("mergeId", &BeforeMerge::merge_id),            //
                        json::required("set", &BeforeMerge::set),                     //
                        json::required("base", &BeforeMerge::base),                   //
                        json::required("baseManifest", &BeforeMerge::base_manifest),  //
                        json::defaulted("newSet", &BeforeMerge::new_set),             //
                        json::defaulted("head", &BeforeMerge::head));
}

}  // namespace tessolar::collab
