/*
 * Turns each operation on a project into a path, a body and an answer type, and hands them to
 * `ApiClient`. Calls about one project build their address with `project_path` first, and
 * `TRY_ASSIGN` returns its failure before the client is used. Functions with the `api_` prefix
 * fail with a whole `ApiError`; those at the end wrap them and keep only its sentence.
 */
#include "service/operations.h"

#include <utility>

#include "base/identifier.h"
#include "service/passed_manifest.h"

namespace tessolar::service {
namespace {

constexpr std::string_view projects_path = "/api/collab/projects";

/// The path of a request about one project, with `ids` in the places of `suffix`. Every identifier enters a request's
/// address here, so that none from the service or the relay can point a signed-in request somewhere else.
template <class... Ids>
ApiResult<std::string> project_path(std::string_view project_id, Pattern<Ids...> suffix, const Ids&... ids) {
    // The project's identifier is checked along with the others, all before any text is put
    // together. The status of this failure stays 0, as no answer arrived.
    for (const std::string_view id : {project_id, ids...}) {
        if (auto checked = check_id(id); !checked) {
            return std::unexpected(ApiError{.error = "bad_request", .message = std::move(checked).error()});
        }
    }
    // The suffix is filled in first, then joined to the project: "p1" with "/versions/{}" and "v2"
    // gives "/api/collab/projects/p1/versions/v2".
    return formatted("{}/{}{}", projects_path, project_id, formatted(suffix, ids...));
}

/// The blobs that a request is about, written straight from the list: a batch of them is long.
struct BlobList {
    // Not owned: the blobs must live until the body is written, which `api_post` does before it
    // sends.
    std::span<const Blob> files;
};

void write_json(json::Writer& writer, const BlobList& list) {
    writer.write_object([&](const auto& member) { member("files", list.files); });
}

/// An answer that has to be null.
struct NoAnswer {};

// Accepts a 204 as well as a body of `null`, because `receive` hands a 204 to the decoder as
// "null". Any other body ends as "bad_answer".
Result<> read_into(json::Reader& reader, NoAnswer& /*nothing*/) {
    TRY_ASSIGN(const bool is_null, reader.take_null());
    if (!is_null) return fail("expected null");
    return {};
}

}  // namespace

ApiResult<Created> api_post_project(ApiClient& client, std::string_view name) {
    // The name travels in the body and not in the address, so it is not held to the identifier
    // rule.
    return client.api_post<Created>(projects_path, json::Object{{"name", name}});
}

ApiResult<> api_delete_project(ApiClient& client, std::string_view project_id) {
    TRY_ASSIGN(const auto path, project_path(project_id, ""));
    return client.api_delete(path);
}

ApiResult<ProjectStatus> api_get_status(ApiClient& client, std::string_view project_id) {
    TRY_ASSIGN(const auto path, project_path(project_id, "/status"));
    return client.api_get<ProjectStatus>(path);
}

ApiResult<VersionBody> api_get_version(ApiClient& client, std::string_view project_id, std::string_view version_id) {
    TRY_ASSIGN(const auto path, project_path(project_id, "/versions/{}", version_id));
    return client.api_get<VersionBody>(path);
}

ApiResult<> api_get_version_manifest(ApiClient& client, std::string_view project_id, std::string_view version_id,
                                     json::Writer& writer) {
    TRY_ASSIGN(const auto path, project_path(project_id, "/versions/{}", version_id));
    // The nesting follows the answer's JSON, `version` and then `manifest`, and carries the writer
    // down to where the manifest is read. What was written before a failure stays in the writer,
    // so the output counts only when this call succeeds.
    PassedVersionBody answer{.version = {.manifest = {.writer = &writer}}};
    return client.api_get_into(path, answer);
}

ApiResult<Download> api_post_download(ApiClient& client, std::string_view project_id, std::string_view version_id) {
    TRY_ASSIGN(const auto path, project_path(project_id, "/versions/{}/download", version_id));
    return client.api_post<Download>(path, json::Object{});
}

ApiResult<DownloadOutline> api_post_download(ApiClient& client, std::string_view project_id,
                                             std::string_view version_id,
                                             std::function<Result<>(const DownloadFile&)> look) {
    TRY_ASSIGN(const auto path, project_path(project_id, "/versions/{}/download", version_id));
    DownloadOutline outline{.files = {.look = std::move(look)}};
    const auto read = client.api_post_into(path, json::Object{}, outline);
    // Looked at before `read`: a failure of `look` also ends the reading, which `receive` would
    // report as "bad_answer". This order lets the sentence from `look` reach the caller, under the
    // code "refused".
    if (outline.files.failure) return std::unexpected(ApiError{.error = "refused", .message = *outline.files.failure});
    if (!read) return std::unexpected(read.error());
    return outline;
}

ApiResult<Created> api_post_version(ApiClient& client, std::string_view project_id, http::FileBody body) {
    TRY_ASSIGN(const auto path, project_path(project_id, "/versions"));
    return client.api_post_file<Created>(path, std::move(body));
}

ApiResult<MergeBase> api_get_merge_base(ApiClient& client, std::string_view project_id, std::string_view a,
                                        std::string_view b) {
    // Identifiers in the query pass the same check as those in the path.
    TRY_ASSIGN(const auto path, project_path(project_id, "/merge-base?a={}&b={}", a, b));
    return client.api_get<MergeBase>(path);
}

ApiResult<Reviews> api_get_reviews(ApiClient& client, std::string_view project_id) {
    TRY_ASSIGN(const auto path, project_path(project_id, "/reviews?status=open"));
    return client.api_get<Reviews>(path);
}

ApiResult<Created> api_post_review(ApiClient& client, std::string_view project_id, std::string_view draft_id,
                                   std::string_view note) {
    TRY_ASSIGN(const auto path, project_path(project_id, "/reviews"));
    // An empty note is still sent as a member of the body.
    return client.api_post<Created>(path, json::Object{{"draftId", draft_id}, {"note", note}});
}

ApiResult<CheckBlobs> api_post_check_blobs(ApiClient& client, std::string_view project_id,
                                           std::span<const Blob> blobs) {
    TRY_ASSIGN(const auto path, project_path(project_id, "/blobs/check"));
    // Passing a `BlobList` lets `json::compact` use the `write_json` above, with no `json::Value`
    // built for the batch. An empty span is still sent, as an empty `files` list.
    return client.api_post<CheckBlobs>(path, BlobList{blobs});
}

ApiResult<> api_post_commit_blobs(ApiClient& client, std::string_view project_id, std::span<const Blob> blobs) {
    TRY_ASSIGN(const auto path, project_path(project_id, "/blobs/commit"));
    // The answer carries nothing to keep, so only its failure is passed on.
    TRY(client.api_post<NoAnswer>(path, BlobList{blobs}));
    return {};
}

ApiResult<Links> api_post_links(ApiClient& client, std::string_view project_id, std::span<const Blob> blobs) {
    TRY_ASSIGN(const auto path, project_path(project_id, "/blobs/links"));
    return client.api_post<Links>(path, BlobList{blobs});
}

ApiResult<RelayPass> api_post_relay_pass(ApiClient& client, std::string_view project_id) {
    TRY_ASSIGN(const auto path, project_path(project_id, "/relay-pass"));
    return client.api_post<RelayPass>(path, json::Object{});
}

Result<ProjectStatus> get_status(ApiClient& client, std::string_view project_id) {
    // On failure `TRY_ASSIGN` turns the `ApiError` into its message through the conversion to
    // string. The code, status and details are lost, so a caller that must tell "offline" from
    // other failures needs `api_get_status`.
    TRY_ASSIGN(auto status, api_get_status(client, project_id));
    return status;
}

Result<VersionDetail> get_version(ApiClient& client, std::string_view project_id, std::string_view version_id) {
    TRY_ASSIGN(auto body, api_get_version(client, project_id, version_id));
    // Takes the version out of the wrapper that the answer puts around it.
    return std::move(body.version);
}

Result<Download> get_version_download(ApiClient& client, std::string_view project_id, std::string_view version_id) {
    TRY_ASSIGN(auto download, api_post_download(client, project_id, version_id));
    return download;
}

Result<DownloadOutline> get_version_download(ApiClient& client, std::string_view project_id,
                                             std::string_view version_id,
                                             std::function<Result<>(const DownloadFile&)> look) {
    // A failure of `look` comes through here with its own sentence unchanged.
    TRY_ASSIGN(auto download, api_post_download(client, project_id, version_id, std::move(look)));
    return download;
}

}  // namespace tessolar::service
