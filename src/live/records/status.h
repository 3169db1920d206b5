/*
 * Holds two records for the web application, each with a `describe` that ties its members to JSON
 * keys. The keys are spelled out apart from the member names, so `project_id` travels as
 * "projectId", and a new member stays out of the JSON until `describe` lists it too. Equality
 * compares every member, so two statuses that differ only in `delay` are unequal.
 */
#pragma once

// What the web application is shown of live work and of automatic saving.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/record.h"

namespace tessolar::live {

/// Most of it is passed on as Live's script reports it.
struct LiveSessionStatus {
    std::string project_id;
    std::string state;  ///< "connecting", "joining", "live", "left" or "error".
    std::optional<std::string> detail;
    json::Array peers;
    std::string role;
    std::optional<std::string> error;
    std::optional<json::Value> me;
    std::vector<std::string> later;
    std::optional<std::string> following;
    json::Array activity;
    std::optional<json::Value> match;
    std::optional<std::int64_t> delay;
    std::optional<bool> pointers;
    // None and an empty list are different values here, whereas `peers` and `activity` can only be
    // empty.
    std::optional<json::Array> sounds;

    bool operator==(const LiveSessionStatus&) const = default;
};
// The required keys belong to members that hold a value at all times, if only an empty one; the
// optional keys belong to the `std::optional` members. A member that changes from one sort to the
// other needs its line here changed as well.
constexpr auto describe(json::Tag<LiveSessionStatus>) {
    return json::record("LiveSessionStatus",                                          //
                        json::required("projectId", &LiveSessionStatus::project_id),  //
                        json::required("state", &LiveSessionStatus::state),           //
                        json::optional("detail", &LiveSessionStatus::detail),         //
                        json::required("peers", &LiveSessionStatus::peers),           //
                        json::required("role", &LiveSessionStatus::role),             //
                        json::optional("error", &LiveSessionStatus::error),           //
                        json::optional("me", &LiveSessionStatus::me),                 //
                        json::required("later", &LiveSessionStatus::later),           //
                        json::optional("following", &LiveSessionStatus::following),   //
                        json::required("activity", &LiveSessionStatus::activity),     //
                        json::optional("match", &LiveSessionStatus::match),           //
                        json::optional("delay", &LiveSessionStatus::delay),           //
                        json::optional("pointers", &LiveSessionStatus::pointers),     //
                        json::optional("sounds", &LiveSessionStatus::sounds));
}

struct AutosaveStatus {
    // `autosave_status` reads it from the settings each time, so the answer of `set_autosave`
    // shows what is stored after the change.
    bool on = false;
    std::optional<bool> accessibility;  ///< Always none: saving needs no permission on this system.
    // Filled from the constant that the autosave timer uses, whatever `on` says: with the setting
    // on, the timer's pause is 20 seconds during live work too, and this still reads 60.
    std::uint64_t live_every = 60;      ///< The seconds between two saves during live work.

    bool operator==(const AutosaveStatus&) const = default;
};
constexpr auto describe(json::Tag<AutosaveStatus>) {
    return json::record("AutosaveStatus", json::required("on", &AutosaveStatus::on),
                        json::optional("accessibility", &AutosaveStatus::accessibility),
                        json::required("liveEvery", &AutosaveStatus::live_every));
}

}  // namespace tessolar::live
