/*
 * Times work on a steady clock, compares two ways of doing it by the medians of alternating runs,
 * and turns their ratio into an exit code. A failed run ends the measurement at once, without a
 * ratio.
 */
#include "support/figure.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "base/format.h"

namespace tessolar::bench {
namespace {

struct Costs {
    double ours;
    double reference;
};

// Five samples use index 2 twice; four average indexes 1 and 2. At least one sample is needed, so
// `rounds` has to be 1 or more.
double median(std::vector<double> samples) {
    std::ranges::sort(samples);
    return (samples[(samples.size() - 1) / 2] + samples[samples.size() / 2]) / 2;
}

Result<Costs> median_costs(const Figure& figure) {
    // The warm-up's costs are dropped, but its failure still counts.
    if (figure.warms_up) {
        TRY(figure.ours());
        TRY(figure.reference());
    }
    std::vector<double> ours;
    std::vector<double> reference;
    for (int round = 0; round < figure.rounds; ++round) {
        TRY_ASSIGN(ours.emplace_back(), figure.ours());
        TRY_ASSIGN(reference.emplace_back(), figure.reference());
    }
    return Costs{.ours = median(ours), .reference = median(reference)};
}

}  // namespace

Result<double> milliseconds_for(const std::function<Result<>()>& work) {
    const auto start = std::chrono::steady_clock::now();
    TRY(work());
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

int measure(const Figure& figure) {
    const auto costs = median_costs(figure);
    if (!costs) {
        std::cerr << formatted("{} could not be measured: {}\n", figure.name, costs.error());
        return EXIT_FAILURE;
    }
    const double ratio = costs->ours / costs->reference;
    std::cout << formatted("{} {:.2f} {:.2f} {:.2f}\n", figure.name, costs->ours, costs->reference, ratio);
    // A ratio equal to the target passes: 150 against 100 meets a target of 1.5.
    if (ratio > figure.at_most) {
        std::cerr << formatted("{} is above its target of {:.2f}\n", figure.name, figure.at_most);
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

}  // namespace tessolar::bench
