#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "collab/collab.h"
#include "engine/manifest.h"
#include "http/request.h"
#include "os/file_mark.h"
#include "service/client.h"

namespace tessolar::collab {

/// A file to send, with the hash and size that it had when its manifest was made.
struct UploadFile {
    Path path;
    std::string sha256;
    std::uint64_t size = 0;
    /// How much of it moves at a time.
    std::size_t piece_size = http::default_piece_size;
};

using UploadProgress = std::function<void(std::uint64_t done, std::uint64_t total)>;
/// Hears of a file that went up with the mark that it bore all the while, so that its hash holds for that mark.
using HashedOnItsWay = std::function<void(const UploadFile& file, const os::FileMark& mark)>;

/// The code of a failure that trying again cannot mend: the file no longer has the hash and size it is listed with.
inline constexpr std::string_view file_changed_code = "file_changed";

/// Goes through the set and then the manifest's files a batch at a time, answering of each batch the set and the files
/// that are in the project folder. The manifest must outlive it.
class UploadList {
public:
    UploadList(Path folder, Path set, const engine::Manifest& manifest);

    /// The set and every file.
    [[nodiscard]] std::size_t entries() const { return manifest_.files.size() + 1; }

    /// Of the next `count` entries, or of those that are left, the ones to send.
    Result<std::vector<UploadFile>> next(std::size_t count);

private:
    Path folder_;
    Path set_;
    const engine::Manifest& manifest_;
    engine::FileList::Cursor files_;
    bool set_listed_ = false;
};

/// Sends the contents that storage lacks, each once and with up to three attempts, and commits them. A content is
/// hashed as it is sent, and one that has changed is neither completed nor committed. `on_progress` may be empty.
service::ApiResult<> upload_blobs(Collab& collab, service::ApiClient& client, std::string_view project_id,
                                  std::span<const UploadFile> files, const UploadProgress& on_progress = {});

/// Uploads a set with its files, and shows the web application how far it is. The files are listed a batch at a time,
/// so that a large project's list is never held whole. `on_hashed`, when given, hears of each file that was sent.
service::ApiResult<> upload_set_and_files(Collab& collab, service::ApiClient& client, std::string_view project_id,
                                          const Path& folder, const Path& set, const engine::Manifest& manifest,
                                          const HashedOnItsWay& on_hashed = {});

}  // namespace tessolar::collab
