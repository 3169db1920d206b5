#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/record.h"

namespace tessolar::collab {

/// A draft that waits for its upload. The three files are relative to the project folder, with "/".
struct Item {
    std::string packed;
    std::string manifest;
    std::string diff;
    std::string summary;
    std::string fp;
    std::optional<std::string> parent_id;  ///< This and the next two are set only in the draft that a merge makes.
    std::optional<std::string> second_parent_id;
    std::optional<std::string> merge_id;
    std::string created_at;

    bool operator==(const Item&) const = default;
};
constexpr auto describe(json::Tag<Item>) {
    return json::record("Item",                                                      //
                        json::required("packed", &Item::packed),                     //
                        json::required("manifest", &Item::manifest),                 //
                        json::required("diff", &Item::diff),                         //
                        json::required("summary", &Item::summary),                   //
                        json::required("fp", &Item::fp),                             //
                        json::defaulted("parentId", &Item::parent_id),               //
                        json::defaulted("secondParentId", &Item::second_parent_id),  //
                        json::defaulted("mergeId", &Item::merge_id),                 //
                        json::required("createdAt", &Item::created_at));
}

struct Queue {
    std::vector<Item> items;             ///< Oldest first.
    std::optional<std::string> stopped;  ///< Tells the user why uploading has stopped.

    bool operator==(const Queue&) const = default;
};
constexpr auto describe(json::Tag<Queue>) {
    return json::record("Queue", json::defaulted("items", &Queue::items), json::defaulted("stopped", &Queue::stopped));
}

/// The set file as it was when it was last packed.
struct LastPack {
    std::string set;  ///< Relative to the project folder, with "/".
    std::uint64_t size = 0;
    std::uint64_t modified_ns = 0;
    std::string fp;

    bool operator==(const LastPack&) const = default;
};
constexpr auto describe(json::Tag<LastPack>) {
    return json::record("LastPack",                                            //
                        json::required("set", &LastPack::set),                 //
                        json::required("size", &LastPack::size),               //
                        json::required("modifiedNs", &LastPack::modified_ns),  //
                        json::required("fp", &LastPack::fp));
}

/// The ids of Live's objects that came with a save, and the set file that they belong to.
struct LiveIds {
    std::uint64_t size = 0;
    std::uint64_t modified_ns = 0;
    json::Value uids;

    bool operator==(const LiveIds&) const = default;
};
constexpr auto describe(json::Tag<LiveIds>) {
    return json::record("LiveIds", json::required("size", &LiveIds::size),
                        json::required("modified_ns", &LiveIds::modified_ns), json::required("uids", &LiveIds::uids));
}

}  // namespace tessolar::collab
