#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "sandbox/service/model.h"

// A project's versions and reviews, and the rules for adding to them. What breaks a rule throws a `Refusal`.

namespace tessolar::sandbox {

/// A random identifier in UUID form.
std::string new_id();

/// Null while main is empty.
const Version* head_of(const Project& project);
const Version& version_of(const Project& project, std::string_view version_id);
/// The newest version from which both descend, through either parent. Null when there is none.
const Version* merge_base(const Project& project, std::string_view a, std::string_view b);

/// Whether its author may add this version now.
void check_new_version(const Project& project, const Version& version);
/// Gives the version its id, its date and, in main, its number, and marks the review that it accepts.
const Version& append_version(Project& project, Version version, std::chrono::system_clock::time_point now);

const Review& open_review(Project& project, std::string_view draft_id, const Account& author, std::string_view note);
void close_review(Project& project, std::string_view review_id, std::string_view status = "closed");

}  // namespace tessolar::sandbox
