/*
 * Gates live work on a connected, recent enough script and builds the report of its self-check.
 * `check_live` reads the link status once, for the gate as well as for the versions in the report,
 * so a missing or old script ends it before the probe, which may take up to its limit of 30
 * seconds.
 */
#include "live/check.h"

#include <algorithm>

#include "link/requests.h"
#include "live/script/version.h"

namespace tessolar::live {
namespace {

constexpr std::string_view live_script_min_version = "0.5.1";
constexpr Duration probe_limit = 30s;

}  // namespace

Result<> require_current_script(const link::LinkStatus& live) {
    if (!live.connected) return fail("Open Live first.");
    // A script that reported no version counts as too old.
    if (!live.script_version || !version_at_least(*live.script_version, live_script_min_version)) {
        return fail("Update the Tessolar script first.");
    }
    return {};
}

bool shows_set(const link::LinkStatus& live, const Path& set) {
    return live.set_path && same_path(*live.set_path, set);
}

Result<json::Value> check_live(link::LiveLink& link, std::string_view app_version) {
    const auto live = link::link_status(link);
    TRY(require_current_script(live));
    TRY_ASSIGN(auto results, link::probe_live_script(link, probe_limit));

    // Judged while "done" is still in the list, so a "done" whose `ok` is not true fails the
    // report, although its row is dropped next.
    const bool ok = std::ranges::all_of(results, [](const json::Value& result) { return result["ok"] == true; });
    std::erase_if(results, [](const json::Value& result) { return result["name"] == "done"; });
    return json::Object{
        {"ok", ok},
        {"checks", std::move(results)},
        {"live", live.live_version},
        {"script", live.script_version},
        {"app", app_version},
        {"platform", "windows"},
    };
}

}  // namespace tessolar::live
