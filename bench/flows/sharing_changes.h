#pragma once

#include <vector>

#include "collab/transfer/upload.h"
#include "engine/engine.h"
#include "flows/band.h"

namespace tessolar::bench {

/// Ada sharing what she has changed on her computer: the rounds of both sides of a figure.
class SharingChanges {
public:
    SharingChanges(Band& band, Path scratch);

    /// Not measured: Ada gives the changing samples new bytes and saves her set with one more track. Nothing of it
    /// has gone up yet.
    Result<> prepare();
    /// Ada shares, until the service holds the version.
    Result<> share();
    /// `curl -T` of the changed contents to the same service, and the engine's commands that sharing runs, alone on
    /// the same files.
    Result<> share_least();
    /// Not measured: fails unless the version that Ada shared last is her saved set.
    Result<> check() const;

private:
    Band& band_;
    const Path scratch_;
    int round_ = 0;
    std::vector<collab::UploadFile> changed_;
    SystemClock clock_;
    engine::Engine engine_;
};

}  // namespace tessolar::bench
