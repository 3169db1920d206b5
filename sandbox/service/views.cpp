/*
 * Turns the model's records into the JSON that answers carry. The larger views are built from the
 * smaller ones, so a person or a version looks the same wherever it appears.
 */
#include "sandbox/service/views.h"

#include "sandbox/service/history.h"

namespace tessolar::sandbox {
namespace {

Json null_when_empty(const std::string& text) {
    return text.empty() ? Json() : Json(text);
}

}  // namespace

// Any value other than owner and member comes out as "listener", so a further role would need its
// own case here.
std::string_view role_name(Role role) {
    return role == Role::owner ? "owner" : role == Role::member ? "member" : "listener";
}

Json person_view(const Account& account) {
    return {{"id", account.id}, {"name", account.name}, {"avatarHue", account.hue}};
}

Json version_view(const Version& version) {
    return {{"id", version.id},
            {"kind", version.kind},
            {"number", version.number ? Json(*version.number) : Json()},
            {"parentId", null_when_empty(version.parent_id)},
            {"secondParentId", null_when_empty(version.second_parent_id)},
            {"author", person_view(version.author)},
            {"createdAt", version.created_at},
            {"note", version.note},
            {"summary", version.summary}};
}

Json review_view(const Review& review) {
    return {{"id", review.id},
            {"author", person_view(review.author)},
            {"draft", {{"id", review.draft_id}}},
            {"note", null_when_empty(review.note)},
            {"status", review.status}};
}

// The account must be a member, because members.at() throws otherwise; get_projects therefore
// filters with contains() first. A project without a head gets null there.
Json status_view(const Project& project, const Account& who) {
    const auto* head = head_of(project);
    return {{"id", project.id},
            {"name", project.name},
            {"role", role_name(project.members.at(who.email))},
            {"head", head != nullptr ? version_view(*head) : Json()},
            {"reviewFlow", project.review_flow}};
}

}  // namespace tessolar::sandbox
