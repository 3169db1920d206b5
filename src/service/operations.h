#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "json/record.h"
#include "service/answers.h"
#include "service/client.h"

/// Every request that the program makes of the project API. An identifier that breaks the identifier rule fails the
/// call with the code "bad_request" before anything is sent, wherever the identifier came from.
namespace tessolar::service {

/// A file's contents as storage knows them.
struct Blob {
    std::string sha256;
    std::uint64_t size = 0;
};
constexpr auto describe(json::Tag<Blob>) {
    return json::record("Blob", json::required("sha256", &Blob::sha256), json::required("size", &Blob::size));
}

ApiResult<Created> api_post_project(ApiClient& client, std::string_view name);
ApiResult<> api_delete_project(ApiClient& client, std::string_view project_id);
ApiResult<ProjectStatus> api_get_status(ApiClient& client, std::string_view project_id);

ApiResult<VersionBody> api_get_version(ApiClient& client, std::string_view project_id, std::string_view version_id);
/// The same, writing only the version's manifest to `writer` while it arrives.
ApiResult<> api_get_version_manifest(ApiClient& client, std::string_view project_id, std::string_view version_id,
                                     json::Writer& writer);
ApiResult<Download> api_post_download(ApiClient& client, std::string_view project_id, std::string_view version_id);
/// The same, handing each file of the list to `look` as it arrives instead of keeping the list. A failure of `look`
/// ends the reading and is the result.
ApiResult<DownloadOutline> api_post_download(ApiClient& client, std::string_view project_id,
                                             std::string_view version_id,
                                             std::function<Result<>(const DownloadFile&)> look);
/// `body` is the new version written as JSON, in a file: a large project's is large.
ApiResult<Created> api_post_version(ApiClient& client, std::string_view project_id, http::FileBody body);
ApiResult<MergeBase> api_get_merge_base(ApiClient& client, std::string_view project_id, std::string_view a,
                                        std::string_view b);

/// The open reviews.
ApiResult<Reviews> api_get_reviews(ApiClient& client, std::string_view project_id);
ApiResult<Created> api_post_review(ApiClient& client, std::string_view project_id, std::string_view draft_id,
                                   std::string_view note);

/// Which of the contents storage lacks, and where to send each.
ApiResult<CheckBlobs> api_post_check_blobs(ApiClient& client, std::string_view project_id, std::span<const Blob> blobs);
/// Tells the service that the contents have arrived in storage.
ApiResult<> api_post_commit_blobs(ApiClient& client, std::string_view project_id, std::span<const Blob> blobs);
/// Where to fetch each of the contents.
ApiResult<Links> api_post_links(ApiClient& client, std::string_view project_id, std::span<const Blob> blobs);

ApiResult<RelayPass> api_post_relay_pass(ApiClient& client, std::string_view project_id);

// The three requests that most flows make, failing with the user's sentence alone.

Result<ProjectStatus> get_status(ApiClient& client, std::string_view project_id);
Result<VersionDetail> get_version(ApiClient& client, std::string_view project_id, std::string_view version_id);
Result<Download> get_version_download(ApiClient& client, std::string_view project_id, std::string_view version_id);
Result<DownloadOutline> get_version_download(ApiClient& client, std::string_view project_id,
                                             std::string_view version_id,
                                             std::function<Result<>(const DownloadFile&)> look);

}  // namespace tessolar::service
