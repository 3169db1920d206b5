/*
 * Reads the whole answer as one JSON value, then picks the status out of it.
 */
#include "service/project_status.h"

#include <utility>

#include "json/read.h"

namespace tessolar::service {

Result<ProjectStatus> project_status_from_value(json::Value answer) {
    TRY_ASSIGN(auto head, json::from_value<std::optional<Head>>(answer["head"]));
    // Members are initialized in order, so `role` and `name` are read before `answer` is moved
    // from: `value` has to stay last.
    return ProjectStatus{
        .role = answer["role"].as_string().value_or("listener"),
        .name = answer["name"].as_string().value_or("Project"),
        .head = std::move(head),
        .value = std::move(answer),
    };
}

Result<> read_into(json::Reader& reader, ProjectStatus& status) {
    json::Value answer;
    TRY(json::read_into(reader, answer));
    TRY_ASSIGN(status, project_status_from_value(std::move(answer)));
    return {};
}

}  // namespace tessolar::service
