#pragma once

#include <memory>
#include <span>
#include <string>

#include "base/result.h"
#include "collab/transfer/upload.h"
#include "os/process.h"

namespace tessolar::bench {

/// nginx on loopback, which is fast enough to show the client's own cost. It serves what lies below `files_folder`,
/// takes PUTs into `uploads_folder`, and answers an upload's two requests to the service.
class Storage {
public:
    /// Keeps everything below `folder`. Ends with the object.
    static Result<Storage> start(const Path& folder);

    [[nodiscard]] const std::string& origin() const { return origin_; }
    [[nodiscard]] Path files_folder() const { return folder_ / "files"; }
    [[nodiscard]] Path uploads_folder() const { return folder_ / "uploads"; }

    [[nodiscard]] std::string download_url(const Path& file) const;
    [[nodiscard]] std::string upload_url(const collab::UploadFile& file) const;

    /// Makes the check of contents answer that these are missing.
    Result<> ask_for(std::span<const collab::UploadFile> files) const;
    /// Fails unless they have all arrived, and clears the way for them to be sent again.
    Result<> take_uploads(std::span<const collab::UploadFile> files) const;

private:
    Path folder_;
    std::string origin_;
    std::unique_ptr<os::Child> server_;
};

}  // namespace tessolar::bench
