/*
 * Looks up versions through the service client and brings their sets and manifests to local paths.
 * The `download_set` overloads lead into one another, from a version's id to its download to the
 * bare set, and end in one `download_files` call that gets the set's SHA-256 along with its
 * address. A missing head or a missing common ancestor becomes a failure with a text for the user.
 */
#include "collab/versions/fetch.h"

#include "collab/project/record_file.h"
#include "collab/transfer/download.h"
#include "json/writer.h"
#include "os/atomic_write.h"
#include "service/operations.h"

namespace tessolar::collab {

Result<service::Head> require_head(const service::ProjectStatus& status) {
    if (!status.head) return fail("This project has no version yet.");
    return *status.head;
}

Result<std::string> get_merge_base(service::ApiClient& client, std::string_view project_id, std::string_view a,
                                   std::string_view b) {
    TRY_ASSIGN(const auto base, api_get_merge_base(client, project_id, a, b));
    // The request can succeed and still carry no id: that is the answer for unrelated versions,
    // apart from a request that failed.
    if (!base.version_id) return fail("These two versions share no history, so they cannot be combined.");
    return *base.version_id;
}

Result<> download_set(Collab& collab, const service::DownloadSet& set, const Path& target) {
    return download_files(collab, set.url, target, set.sha256);
}

Result<> download_set(Collab& collab, const service::Download& version, const Path& target) {
    return download_set(collab, version.set, target);
}

Result<> download_set(Collab& collab, service::ApiClient& client, std::string_view project_id,
                      std::string_view version_id, const Path& target) {
    // Only the set is wanted: the list of files is read past, and none of it kept.
    TRY_ASSIGN(const auto version,
               get_version_download(client, project_id, version_id, [](const auto&) -> Result<> { return {}; }));
    return download_set(collab, version.set, target);
}

Result<> download_manifest(service::ApiClient& client, std::string_view project_id, std::string_view version_id,
                           const Path& target) {
    // The writer passes its text on through `put`. A failed request leaves the lambda before
    // `finish_exact`, so the atomic write is told of the failure and not of a finished manifest.
    return os::write_atomic_in_pieces(target, [&](const os::PutPiece& put) -> Result<void> {
        json::Writer writer(json::Writer::Layout::pretty, put);
        TRY(service::api_get_version_manifest(client, project_id, version_id, writer));
        return std::move(writer).finish_exact();
    });
}

}  // namespace tessolar::collab
