#pragma once

#include <functional>
#include <string_view>

#include "base/result.h"

namespace tessolar::bench {

/// One run of one side of a figure. It answers what the run cost, in a unit that both sides share, and fails when
/// the work was not done. What a run prepares or checks outside `milliseconds_for` is not counted.
using Run = std::function<Result<double>()>;

struct Figure {
    std::string_view name;
    double at_most;  ///< The highest ratio of ours to the reference that is good enough.
    int rounds = 5;
    bool warms_up = true;  ///< Whether one more round comes first and is not counted.
    Run ours;
    Run reference;  ///< For a fixed budget, it answers that budget.
};

/// The wall-clock time that `work` takes, or its failure.
Result<double> milliseconds_for(const std::function<Result<>()>& work);

/// Runs the two sides in turn, so that a busy machine slows both, and prints their medians as
/// `NAME ours reference ratio`. A ratio that is too high is pointed out on standard error.
/// Returns the program's exit code, which is a failure when a run failed or the ratio is above the target.
int measure(const Figure& figure);

}  // namespace tessolar::bench
