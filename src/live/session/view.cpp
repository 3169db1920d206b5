/*
 * Builds the status that is shown for a session before the first report, after a report and after
 * the end. Each function returns a fresh value and changes nothing else, so what is not copied
 * from `before` or read from the report falls back to its default. Storing and publishing the
 * result is up to the caller.
 */
#include "live/session/view.h"

#include <vector>

namespace tessolar::live {
namespace {

std::optional<json::Value> object_or_none(const json::Value& value) {
    if (!value.is_object()) return std::nullopt;
    return std::make_optional(value);
}

// Items of another type are dropped and the order is kept: ["a", 3, "b"] gives "a" and "b".
std::vector<std::string> string_items(const json::Value& list) {
    std::vector<std::string> strings;
    for (const auto& item : list.elements()) {
        if (item.is_string()) strings.push_back(item.text());
    }
    return strings;
}

}  // namespace

LiveSessionStatus joining_view(std::string project_id, std::string role) {
    return {.project_id = std::move(project_id), .state = "joining", .detail = "connecting", .role = std::move(role)};
}

LiveSessionStatus reported_view(const LiveSessionStatus& before, const json::Value& report, bool pointers) {
    const std::string state = report["state"].as_string().value_or("connecting");
    // A settled state is its own detail, and everything else shows as "joining". A report without
    // a state thus gives the state "connecting" with the detail "joining", while "live" gives
    // "live" for both.
    const bool settled = state == "live" || state == "left" || state == "error";
    return {
        .project_id = before.project_id,
        .state = state,
        .detail = settled ? state : "joining",
        .peers = report["peers"].elements(),
        .role = report["role"].as_string().value_or(before.role),
        // That a listener cannot write is no trouble, and the role says it already.
        .error = report["error"] == "read_only" ? std::nullopt : report["error"].as_string(),
        .me = object_or_none(report["me"]),
        .later = string_items(report["later"]),
        .following = report["following"].as_string(),
        .activity = report["activity"].elements(),
        .match = object_or_none(report["match"]),
        .delay = report["delay"].as_i64(),
        .pointers = pointers,
        .sounds = report["sounds"].is_array() ? std::make_optional(report["sounds"].elements()) : std::nullopt,
    };
}

// Peers, sounds and activity are left out on purpose of the copy: only the project, the role and
// the pointer setting outlive the session.
LiveSessionStatus left_view(const LiveSessionStatus& before, std::optional<std::string> reason) {
    return {
        .project_id = before.project_id,
        .state = "left",
        .detail = "left",
        .role = before.role,
        .error = std::move(reason),
        .pointers = before.pointers,
    };
}

}  // namespace tessolar::live
