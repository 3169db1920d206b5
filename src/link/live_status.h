/*
 * Carries the state of the link to the web application as JSON, with `describe` tying each field
 * of `LiveStatus` to the member name it goes by there.
 */
#pragma once

#include <optional>
#include <string>

#include "json/record.h"

namespace tessolar::link {

/// The link with Live as the web application shows it.
struct LiveStatus {
    bool connected = false;
    std::optional<std::string> script_version;
    std::optional<std::string> live_version;
    std::optional<std::string> set_path;
    // Both times are UTC timestamps as text, and absent until there is one to tell.
    std::optional<std::string> saved_at;
    std::optional<std::string> loaded_at;
    bool starting = false;  ///< Live runs, but its script has not connected yet.

    bool operator==(const LiveStatus&) const = default;
};
// The comparison above covers a new field by itself, but the JSON does not: the field needs its
// own entry here.
constexpr auto describe(json::Tag<LiveStatus>) {
    return json::record("LiveStatus",                                                  //
                        json::required("connected", &LiveStatus::connected),           //
                        json::optional("scriptVersion", &LiveStatus::script_version),  //
                        json::optional("liveVersion", &LiveStatus::live_version),      //
                        json::optional("setPath", &LiveStatus::set_path),              //
                        json::optional("savedAt", &LiveStatus::saved_at),              //
                        json::optional("loadedAt", &LiveStatus::loaded_at),            //
                        json::required("starting", &LiveStatus::starting));
}

}  // namespace tessolar::link
