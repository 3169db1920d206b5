#include "flows/band.h"

#include "collab/drafts/upload.h"
#include "collab/open/create.h"
#include "collab/open/open.h"
#include "collab/project/list.h"
#include "collab/project/names.h"
#include "collab/share/share.h"
#include "json/write.h"
#include "os/file_system.h"

namespace tessolar::bench {

Result<std::unique_ptr<Band>> Band::form(const Path& folder, ProjectSize size) {
    auto band = std::make_unique<Band>();
    TRY_ASSIGN(band->service, ServiceProgram::start());
    TRY_ASSIGN(band->ada, Member::sign_in(band->service, folder / "ada", "Ada"));
    TRY_ASSIGN(band->bo, Member::sign_in(band->service, folder / "bo", "Bo"));

    TRY_ASSIGN(const auto set, make_set_with_samples(band->ada->desk(), size));
    TRY_ASSIGN(const auto created, collab::create_project(band->ada->collab, set, "Song", true));
    band->project_id = created["projectId"].text();
    TRY(plainly(os::remove_tree(band->ada->desk())));

    TRY(band->service.add_member(band->ada->device, band->project_id, band->bo->device.email));
    TRY(collab::open_project(band->bo->collab, band->project_id, true));
    TRY(run_tool("sync"));
    return band;
}

Result<Path> Band::set_of(Member& member) const {
    TRY_ASSIGN(const auto project, collab::require_project(member.collab, project_id));
    return collab::project_set(project.folder, project.state);
}

Result<> send_drafts(Member& member, const Path& project_folder) {
    TRY_ASSIGN(auto client, collab::api_client(member.collab));
    return collab::flush_drafts(member.collab, client, project_folder);
}

Result<> share(Member& member, std::string_view project_id) {
    TRY_ASSIGN(const auto answer, collab::share_version(member.collab, project_id, "", false, collab::Skip{}));
    if (!answer.contains("versionId")) return fail("the share made no version: {}", json::compact(answer));
    return {};
}

}  // namespace tessolar::bench
