#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/result.h"
#include "json/reader.h"
#include "json/record.h"

namespace tessolar::service {

/// A member of a project.
struct Person {
    std::string id;
    std::string name;
    std::optional<std::int64_t> avatar_hue;

    bool operator==(const Person&) const = default;
};
constexpr auto describe(json::Tag<Person>) {
    return json::record("Person", json::required("id", &Person::id), json::required("name", &Person::name),
                        json::optional("avatarHue", &Person::avatar_hue));
}

/// The newest version in a project's main line.
struct Head {
    std::string id;
    std::int64_t number = 0;
    Person author;

    bool operator==(const Head&) const = default;
};
constexpr auto describe(json::Tag<Head>) {
    return json::record("Head", json::required("id", &Head::id), json::required("number", &Head::number),
                        json::required("author", &Head::author));
}

struct ProjectStatus {
    std::string role;
    std::string name;
    std::optional<Head> head;
    json::Value value;  ///< The whole answer, for those who need more of it.
};

/// Picks the status out of the service's answer. Without a role the user is a listener, and without a name the
/// project is called "Project"; only a head that cannot be read fails.
Result<ProjectStatus> project_status_from_value(json::Value answer);
Result<> read_into(json::Reader& reader, ProjectStatus& status);

}  // namespace tessolar::service
