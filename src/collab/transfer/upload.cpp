#include "collab/transfer/upload.h"

#include <algorithm>
#include <optional>
#include <unordered_set>
#include <utility>

#include "base/guarded.h"
#include "base/sha256.h"
#include "base/threads.h"
#include "collab/events.h"
#include "collab/project/names.h"
#include "collab/project/record_file.h"
#include "collab/transfer/attempts.h"
#include "collab/transfer/set_pieces.h"
#include "os/file.h"
#include "os/file_mark.h"
#include "os/file_system.h"
#include "service/operations.h"

namespace tessolar::collab {
namespace {

using service::ApiError;
using service::ApiResult;

constexpr std::size_t blob_check_batch = 500;
/// Contents sent at once. Each is hashed on its way, which takes longer than loopback takes to carry it.
constexpr std::size_t upload_workers = 4;

std::unexpected<ApiError> upload_failed(std::string message) {
    return std::unexpected(ApiError{.error = "upload_failed", .message = std::move(message)});
}

/// Nothing went wrong on the way: the file is no longer what the set was saved with, and only a new save mends that.
std::unexpected<ApiError> file_changed(const UploadFile& file) {
    return std::unexpected(ApiError{
        .error = std::string(file_changed_code),
        .message = formatted("{} changed after the set was saved. Save the set in Live again.", to_text(file.path))});
}

/// Hashes a body on its way out and holds back the last piece of a wrong one, so that storage never has all of it.
class ContentCheck {
public:
    explicit ContentCheck(const UploadFile& file) : file_(file) {}

    bool approve(std::uint64_t offset, std::string_view piece) {
        // A redirect or a stale connection makes the body start again.
        if (offset == 0) digest_ = {};
        digest_.add(piece);
        if (offset + piece.size() == file_.size) differs_ = digest_.finish() != file_.sha256;
        return !differs_;
    }

    [[nodiscard]] bool differs() const { return differs_; }

private:
    const UploadFile& file_;
    Sha256 digest_;
    bool differs_ = false;
};

/// Answers the file's mark when it went up untouched: its bytes then are those that were hashed on their way.
ApiResult<std::optional<os::FileMark>> put_content(const http::Client& storage, const std::string& url,
                                                   const UploadFile& file) {
    const auto before = os::file_mark(file.path);
    auto reader = os::FileReader::open(file.path);
    if (!reader) return upload_failed(unreadable(file.path, reader.error()));
    const auto size = reader->size();
    if (!size) return upload_failed(unreadable(file.path, size.error()));
    if (*size != file.size || (*size == 0 && file.sha256 != sha256_hex(""))) return file_changed(file);

    ContentCheck check(file);
    const auto response = storage.send({
        .method = http::Method::put,
        .url = url,
        .headers = {{"Content-Type", "application/octet-stream"}},
        .file_body = {{.file = &*reader,
                       .size = file.size,
                       .approve = std::bind_front(&ContentCheck::approve, &check)}},
        .piece_size = file.piece_size,
    });
    if (check.differs()) return file_changed(file);
    if (!response && response.error().kind == http::Failure::Kind::file) {
        return upload_failed(unreadable(file.path, {.text = response.error().text}));
    }
    if (!response) return upload_failed(service::offline_error().message);
    if (response->status() >= 400) {
        return upload_failed(formatted("Storage refused the upload ({}).", response->status()));
    }
    return before == os::file_mark(file.path) ? before : std::nullopt;
}

ApiResult<std::optional<os::FileMark>> send_content(Clock& clock, const http::Client& storage, const std::string& url,
                                                    const UploadFile& file) {
    return with_retries(
        clock, [&] { return put_content(storage, url, file); },
        [](const auto& sent) { return sent || sent.error().error == file_changed_code; });
}

/// The files less each that has the contents of one before it.
std::vector<UploadFile> distinct_contents(std::vector<UploadFile> files) {
    std::unordered_set<std::string> seen;
    std::erase_if(files, [&](const UploadFile& file) { return !seen.insert(file.sha256).second; });
    return files;
}

service::Blob blob_of(const UploadFile& file) {
    return {.sha256 = file.sha256, .size = file.size};
}

/// What one batch has to send: each content that storage asked for, and where it goes.
struct Wanted {
    const UploadFile* file;
    const std::string* url;
};

std::vector<Wanted> wanted_of(std::span<const UploadFile> contents, const std::vector<service::MissingBlob>& missing) {
    std::vector<Wanted> wanted;
    for (const auto& blob : missing) {
        const auto file = std::ranges::find(contents, blob.sha256, &UploadFile::sha256);
        if (file != contents.end()) wanted.push_back({.file = &*file, .url = &blob.upload_url});
    }
    return wanted;
}

/// The mark that each wanted content's file bore while it went up untouched, in their order.
using SentMarks = std::vector<std::optional<os::FileMark>>;

/// Sends a few contents at once, as each is hashed on its way. The first failure stops the others from taking more,
/// and is the result. `on_sent` hears, one call at a time, how many have been sent so far.
ApiResult<SentMarks> send_all(Collab& collab, const http::Client& storage, std::span<const Wanted> wanted,
                              const std::function<void(std::size_t)>& on_sent) {
    Guarded<std::size_t> sent{0};
    // Each worker writes only the marks of the contents that it took.
    SentMarks marks(wanted.size());
    TRY(run_each_parallel(upload_workers, wanted.size(), [&](std::size_t index) -> ApiResult<> {
        TRY_ASSIGN(marks[index], send_content(collab.clock, storage, *wanted[index].url, *wanted[index].file));
        const auto count = sent.lock();
        on_sent(++*count);
        return {};
    }));
    return marks;
}

/// Offers distinct contents to storage, sends those it lacks and commits them. A content that a batch before this
/// one sent is no longer lacking. `on_sent` hears how many have been sent so far, and `on_hashed`, when given, of each
/// file that went up hashed and untouched.
ApiResult<> send_batch(Collab& collab, service::ApiClient& client, const http::Client& storage,
                       std::string_view project_id, std::span<const UploadFile> contents,
                       const std::function<void(std::size_t)>& on_sent, const HashedOnItsWay& on_hashed = {}) {
    std::vector<service::Blob> offered;
    std::ranges::transform(contents, std::back_inserter(offered), blob_of);
    TRY_ASSIGN(const auto asked, service::api_post_check_blobs(client, project_id, offered));

    const auto wanted = wanted_of(contents, asked.missing);
    if (wanted.empty()) return {};
    TRY_ASSIGN(const auto marks, send_all(collab, storage, wanted, on_sent));
    std::vector<service::Blob> sent;
    for (const auto& [file, url] : wanted) sent.push_back(blob_of(*file));
    TRY(service::api_post_commit_blobs(client, project_id, sent));
    for (std::size_t index = 0; index < wanted.size() && on_hashed; ++index) {
        if (marks[index]) on_hashed(*wanted[index].file, *marks[index]);
    }
    return {};
}

/// Calls `on_progress`, when there is one, with how far the upload is.
struct Progress {
    const UploadProgress& on_progress;
    std::size_t total;

    void operator()(std::size_t done) const {
        if (on_progress) on_progress(done, total);
    }
};

}  // namespace

UploadList::UploadList(Path folder, Path set, const engine::Manifest& manifest)
    : folder_(std::move(folder)), set_(std::move(set)), manifest_(manifest), files_(manifest.files) {}

Result<std::vector<UploadFile>> UploadList::next(std::size_t count) {
    std::vector<UploadFile> list;
    if (!set_listed_ && count > 0) {
        list.push_back(
            {.path = set_, .sha256 = manifest_.set.sha256, .size = manifest_.set.size, .piece_size = set_piece_size});
        set_listed_ = true;
        --count;
    }
    for (; count > 0; --count) {
        TRY_ASSIGN(auto file, files_.next());
        if (!file) break;
        if (auto path = safe_join(folder_, file->path); path && os::is_file(*path)) {
            list.push_back({.path = *std::move(path), .sha256 = std::move(file->sha256), .size = file->size});
        }
    }
    return list;
}

ApiResult<> upload_blobs(Collab& collab, service::ApiClient& client, std::string_view project_id,
                         std::span<const UploadFile> files, const UploadProgress& on_progress) {
    const auto contents = distinct_contents({files.begin(), files.end()});
    const http::Client storage(collab.service.http);
    const Progress report{on_progress, contents.size()};

    for (std::size_t first = 0; first < contents.size(); first += blob_check_batch) {
        const auto batch = std::span(contents).subspan(first, std::min(blob_check_batch, contents.size() - first));
        TRY(send_batch(collab, client, storage, project_id, batch, [&](std::size_t sent) { report(first + sent); }));
        report(first + batch.size());
    }
    return {};
}

ApiResult<> upload_set_and_files(Collab& collab, service::ApiClient& client, std::string_view project_id,
                                 const Path& folder, const Path& set, const engine::Manifest& manifest,
                                 const HashedOnItsWay& on_hashed) {
    const http::Client storage(collab.service.http);
    // Progress counts the list's entries: those that need nothing, as a file that is not in the folder, count as done.
    const UploadProgress on_progress = [&](auto done, auto total) {
        emit_progress(collab, project_id, Step::upload, done, total);
    };
    UploadList list(folder, set, manifest);
    const Progress report{on_progress, list.entries()};

    for (std::size_t first = 0; first < report.total; first += blob_check_batch) {
        auto batch = list.next(blob_check_batch);
        if (!batch) return upload_failed(batch.error());
        const auto contents = distinct_contents(*std::move(batch));
        const auto on_sent = [&](std::size_t sent) { report(first + sent); };
        TRY(send_batch(collab, client, storage, project_id, contents, on_sent, on_hashed));
        report(std::min(first + blob_check_batch, report.total));
    }
    return {};
}

}  // namespace tessolar::collab
