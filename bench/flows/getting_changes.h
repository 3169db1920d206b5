#pragma once

#include <string>
#include <vector>

#include "engine/engine.h"
#include "flows/band.h"

namespace tessolar::bench {

/// Ada getting what Bo has shared while she worked on her own copy: the rounds of both sides of a figure.
class GettingChanges {
public:
    GettingChanges(Band& band, Path scratch);

    /// Not measured: Ada's newest change has gone up as a draft, and Bo has shared a version that changes the
    /// changing samples and the set. Each round has new bytes.
    Result<> prepare();
    /// Ada gets Bo's version, until the merged set is written and recorded with the kept copies.
    Result<> take();
    /// The least that the same work needs: curl fetching the changed contents, six at a time, and flushing them; a
    /// copy of the samples that the flow keeps; and the engine merging the same three sets alone.
    Result<> take_least();
    /// Not measured: fails unless the set that the last round merged holds both changes.
    Result<> check() const;

private:
    Result<> set_three_sets_aside();

    Band& band_;
    const Path scratch_;
    int round_ = 0;
    std::vector<std::string> changed_urls_;
    std::vector<Path> replaced_;
    Path merged_;
    SystemClock clock_;
    engine::Engine engine_;
};

}  // namespace tessolar::bench
