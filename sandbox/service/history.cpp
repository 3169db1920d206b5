/*
 * Applies the rules for a project's history, which is a list of versions in the order they were
 * added, with ids linking them to their parents. A caller first runs check_new_version() and then
 * append_version(), which does not repeat those checks. Appending at the end is what lets the
 * searches run from the back and meet the newest version first. Nothing here locks, so the caller
 * has to keep others from changing the project meanwhile.
 */
#include "sandbox/service/history.h"

#include <algorithm>
#include <set>
#include <utility>

#include "sandbox/common/crypto.h"
#include "sandbox/service/http.h"
#include "sandbox/service/views.h"

namespace tessolar::sandbox {
namespace {

std::string padded(std::int64_t number, std::size_t width) {
    const auto digits = std::to_string(number);
    // The min() keeps the unsigned subtraction from wrapping when the number is wider than asked:
    // 7 at width 3 gives "007", and 12345 at width 4 stays "12345".
    return std::string(width - std::min(width, digits.size()), '0') + digits;
}

// Gives UTC with milliseconds, such as "2024-03-05T07:08:09.012Z". The fixed widths make the order
// of the texts the order of the times, for years of four digits.
std::string time_text(std::chrono::system_clock::time_point time) {
    const auto midnight = std::chrono::floor<std::chrono::days>(time);
    const std::chrono::year_month_day date(midnight);
    const std::chrono::hh_mm_ss clock(std::chrono::floor<std::chrono::milliseconds>(time - midnight));
    return padded(int{date.year()}, 4) + '-' + padded(unsigned{date.month()}, 2) + '-' +
           padded(unsigned{date.day()}, 2) + 'T' + padded(clock.hours().count(), 2) + ':' +
           padded(clock.minutes().count(), 2) + ':' + padded(clock.seconds().count(), 2) + '.' +
           padded(clock.subseconds().count(), 3) + 'Z';
}

void check_parents(const Project& project, const Version& version) {
    for (const auto& id : {version.parent_id, version.second_parent_id}) {
        // Called just for its exception when the parent is unknown. An empty id means that there
        // is no such parent.
        if (!id.empty()) version_of(project, id);
    }
}

void check_live_version(const Version& head, const Version& version) {
    // Returns by value, which copies the number out before the parsed document is destroyed.
    const auto live_of = [](const Version& of) { return Json::parse(of.manifest_json)["live"]["minor"]; };
    if (live_of(head) != live_of(version)) {
        throw Refusal(409, "version_mismatch", "This project uses another Live version.");
    }
}

// Compares paths, not contents. With "a" and "b" in the head and "a" and "c" in the new version,
// "b" counts as removed, so a rename is refused too, while a changed file passes. The refusal
// lists the missing paths.
void check_no_file_removed(const Version& head, const Version& version) {
    std::set<std::string> removed;
    for (const auto& file : head.files) removed.insert(file.path);
    for (const auto& file : version.files) removed.erase(file.path);
    if (!removed.empty()) {
        throw Refusal(403, "files_removed", "Only the Owner can remove files.", Json{{"paths", removed}}.dump());
    }
}

}  // namespace

std::string new_id() {
    return random_hex(4) + '-' + random_hex(2) + '-' + random_hex(2) + '-' + random_hex(2) + '-' + random_hex(6);
}

// The last "main" entry is the newest, since versions are added at the end. The result points into
// the project, which keeps owning the version.
const Version* head_of(const Project& project) {
    const auto found = std::find_if(project.versions.rbegin(), project.versions.rend(),
                                    [](const Version& version) { return version.kind == "main"; });
    return found == project.versions.rend() ? nullptr : &*found;
}

const Version& version_of(const Project& project, std::string_view version_id) {
    const auto found = std::ranges::find(project.versions, version_id, &Version::id);
    if (found == project.versions.end()) throw not_found("This version does not exist.");
    return *found;
}

// Grows two sets of ancestors during a single walk. If 2 and 3 both have parent 1, the walk adds 1
// to one set at 3 and to the other at 2, then finds it in both. As each set starts with its own
// version, a version that is an ancestor of the other is itself the answer, and so is `a` when
// both are the same.
const Version* merge_base(const Project& project, std::string_view a, std::string_view b) {
    // A parent is always older than its child, so one walk from the newest version back meets every ancestor in turn.
    std::set<std::string> behind_a{version_of(project, a).id};
    std::set<std::string> behind_b{version_of(project, b).id};
    for (auto version = project.versions.rbegin(); version != project.versions.rend(); ++version) {
        if (behind_a.contains(version->id) && behind_b.contains(version->id)) return &*version;
        for (auto* behind : {&behind_a, &behind_b}) {
            // Adds both parents, so merges are followed on either side. An empty parent id does no
            // harm, as append_version() gives every version a real one.
            if (behind->contains(version->id)) behind->insert({version->parent_id, version->second_parent_id});
        }
    }
    return nullptr;
}

// The rules get stricter step by step: parents must exist for any version, the Live version must
// match once main has a head, and the rest concerns main alone. Drafts may therefore start from an
// old version and leave out files.
void check_new_version(const Project& project, const Version& version) {
    check_parents(project, version);
    const auto* head = head_of(project);
    if (head == nullptr) return;
    check_live_version(*head, version);
    if (version.kind != "main") return;

    // Main stays a straight line through `parent_id`. Of two versions made from the same head, the
    // second is refused once the first is in.
    if (version.parent_id != head->id) throw Refusal(409, "behind", "Main has a newer version. Get changes first.");
    // An owner needs no review and may remove files. This has to stay below the check for a newer
    // head, which binds owners too.
    if (project.members.at(version.author.email) == Role::owner) return;
    if (project.review_flow && version.review_id.empty()) {
        throw Refusal(403, "review_required", "Changes to this project go through a review.");
    }
    check_no_file_removed(*head, version);
}

const Version& append_version(Project& project, Version version, std::chrono::system_clock::time_point now) {
    // Comes first because it throws when the review is missing or no longer open, and then no
    // version has been added.
    if (!version.review_id.empty()) close_review(project, version.review_id, "accepted");
    version.id = new_id();
    version.created_at = time_text(now);
    // Counts the main versions so far: after three of them the new one gets 4, however many drafts
    // lie between. Other kinds keep the number they came with.
    if (version.kind == "main") version.number = std::ranges::count(project.versions, "main", &Version::kind) + 1;
    return project.versions.emplace_back(std::move(version));
}

const Review& open_review(Project& project, std::string_view draft_id, const Account& author, std::string_view note) {
    const auto& draft = version_of(project, draft_id);
    // Checked before anything is added, so a refused request leaves the list of reviews unchanged.
    if (draft.kind != "draft") throw bad_request("Only a draft can be reviewed.");
    return project.reviews.emplace_back(
        Review{.id = new_id(), .draft_id = draft.id, .author = author, .note = std::string(note)});
}

void close_review(Project& project, std::string_view review_id, std::string_view status) {
    const auto review = std::ranges::find(project.reviews, review_id, &Review::id);
    if (review == project.reviews.end()) throw not_found("This review does not exist.");
    // A review leaves "open" once and for good, so it cannot be accepted twice or closed after it
    // was accepted.
    if (review->status != "open") throw Refusal(409, "review_closed", "This review is no longer open.");
    review->status = status;
}

}  // namespace tessolar::sandbox
