#pragma once

#include <memory>
#include <string>

#include "flows/member.h"
#include "flows/project.h"
#include "flows/service_program.h"

namespace tessolar::bench {

/// Ada has made a project of her set and samples, and Bo, a member, has opened it: both through the real flows, on
/// the stand-in service as a program of its own. Everything lies below one folder.
struct Band {
    static Result<std::unique_ptr<Band>> form(const Path& folder, ProjectSize size);

    /// The project's set on this member's computer.
    Result<Path> set_of(Member& member) const;

    ServiceProgram service;
    std::unique_ptr<Member> ada;
    std::unique_ptr<Member> bo;
    std::string project_id;
};

/// The member's drafts up to the newest save, sent as a flow sends them.
Result<> send_drafts(Member& member, const Path& project_folder);

/// Shares the member's newest save as the next version in main.
Result<> share(Member& member, std::string_view project_id);

}  // namespace tessolar::bench
