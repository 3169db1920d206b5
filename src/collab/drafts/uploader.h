#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "collab/collab.h"
#include "collab/records.h"

namespace tessolar::collab {

/// Uploads the queued drafts of every project in the background. A project whose upload fails for a passing reason is
/// tried again after a growing pause; a refusal is told to the web application once.
class DraftUploader {
public:
    explicit DraftUploader(Collab& collab) : collab_(collab) {}

    /// One pass over the projects. Answers how long the next one can wait, unless `wake_drafts` is called.
    Duration step();

private:
    struct Failures {
        std::size_t count = 0;
        Instant latest;
    };

    void upload(service::ApiClient& client, const Entry& project);
    [[nodiscard]] Duration time_until_retry(const std::string& project_id) const;

    Collab& collab_;
    /// By project; only those whose last upload failed for a passing reason.
    std::map<std::string, Failures> failures_;
};

void start_draft_uploader(Collab& collab);

}  // namespace tessolar::collab
