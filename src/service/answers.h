#pragma once

// What the service answers: about new projects, versions, reviews and the relay here, and in a failure; about a
// project's status and about file contents in the two headers below, which come with this one.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/record.h"
#include "service/project_status.h"
#include "service/storage_answers.h"

namespace tessolar::service {

struct VersionDetail {
    std::optional<std::int64_t> number;  ///< Drafts have none.
    json::Value manifest;                ///< As it was sent with the version.
    std::optional<std::string> created_at;

    bool operator==(const VersionDetail&) const = default;
};
constexpr auto describe(json::Tag<VersionDetail>) {
    return json::record("VersionDetail", json::optional("number", &VersionDetail::number),
                        json::required("manifest", &VersionDetail::manifest),
                        json::defaulted("createdAt", &VersionDetail::created_at));
}

struct VersionBody {
    VersionDetail version;

    bool operator==(const VersionBody&) const = default;
};
constexpr auto describe(json::Tag<VersionBody>) {
    return json::record("VersionBody", json::required("version", &VersionBody::version));
}

struct MergeBase {
    std::optional<std::string> version_id;  ///< None when the two versions share no history.

    bool operator==(const MergeBase&) const = default;
};
constexpr auto describe(json::Tag<MergeBase>) {
    return json::record("MergeBase", json::optional("versionId", &MergeBase::version_id));
}

/// A new project, version or review.
struct Created {
    std::string id;
    std::optional<std::int64_t> number;

    bool operator==(const Created&) const = default;
};
constexpr auto describe(json::Tag<Created>) {
    return json::record("Created", json::required("id", &Created::id), json::optional("number", &Created::number));
}

/// The draft that a review is about.
struct ReviewDraft {
    std::string id;

    bool operator==(const ReviewDraft&) const = default;
};
constexpr auto describe(json::Tag<ReviewDraft>) {
    return json::record("ReviewDraft", json::required("id", &ReviewDraft::id));
}

struct Review {
    std::string id;
    Person author;
    ReviewDraft draft;
    std::optional<std::string> note;

    bool operator==(const Review&) const = default;
};
constexpr auto describe(json::Tag<Review>) {
    return json::record("Review",                                   //
                        json::required("id", &Review::id),          //
                        json::required("author", &Review::author),  //
                        json::required("draft", &Review::draft),    //
                        json::optional("note", &Review::note));
}

struct Reviews {
    std::vector<Review> reviews;

    bool operator==(const Reviews&) const = default;
};
constexpr auto describe(json::Tag<Reviews>) {
    return json::record("Reviews", json::required("reviews", &Reviews::reviews));
}

/// What lets this computer into the relay's room for a project's live work.
struct RelayPass {
    std::string url;
    std::string room;
    std::string pass;  ///< A secret.
    std::string peer;  ///< This computer's name in the room.
    std::string role;
    std::string name;

    bool operator==(const RelayPass&) const = default;
};
constexpr auto describe(json::Tag<RelayPass>) {
    return json::record("RelayPass",                               //
                        json::required("url", &RelayPass::url),    //
                        json::required("room", &RelayPass::room),  //
                        json::required("pass", &RelayPass::pass),  //
                        json::required("peer", &RelayPass::peer),  //
                        json::required("role", &RelayPass::role),  //
                        json::required("name", &RelayPass::name));
}

/// The body of an answer with a status of 400 or above.
struct ErrorBody {
    std::optional<std::string> error;    ///< The service's code.
    std::optional<std::string> message;  ///< A text for the user.
    std::optional<json::Value> details;

    bool operator==(const ErrorBody&) const = default;
};
constexpr auto describe(json::Tag<ErrorBody>) {
    return json::record("ErrorBody", json::optional("error", &ErrorBody::error),
                        json::optional("message", &ErrorBody::message), json::optional("details", &ErrorBody::details));
}

}  // namespace tessolar::service
