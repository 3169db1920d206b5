// Three computers work on one project at random while the service misbehaves, and every run is a seed. A few seeds
// always play; these play others, in the test SimulationOfChosenSeeds:
//
//     TESSOLAR_SIMULATION_SEED=17       replays seed 17, as a failure printed it, and prints its steps
//     TESSOLAR_SIMULATION_SEEDS=500     plays seeds 1 to 500, side by side
//     TESSOLAR_SIMULATION_SEEDS=1000-1200

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/text.h"
#include "faults/support/simulation.h"
#include "os/environment.h"

namespace tessolar::test {
namespace {

/// A seed that once found a fault stays here.
const std::vector<std::uint32_t> fixed_seeds{1, 2, 3, 4};

constexpr int steps_a_run = 80;
constexpr std::size_t runs_side_by_side = 6;

std::uint32_t seed_from(std::string_view text) {
    const auto seed = parse_number<std::uint32_t>(text);
    if (!seed) throw std::invalid_argument(formatted("\"{}\" is not a seed", text));
    return *seed;
}

/// "N" for 1 to N, or "FIRST-LAST".
std::vector<std::uint32_t> seed_range(std::string_view text) {
    const auto dash = text.find('-');
    const auto first = dash == std::string_view::npos ? 1 : seed_from(text.substr(0, dash));
    const auto last = seed_from(dash == std::string_view::npos ? text : text.substr(dash + 1));
    std::vector<std::uint32_t> seeds;
    for (auto seed = first; seed <= last && seed >= first; ++seed) seeds.push_back(seed);
    return seeds;
}

std::vector<std::uint32_t> chosen_seeds() {
    if (const auto one = os::environment_variable("TESSOLAR_SIMULATION_SEED")) return {seed_from(*one)};
    if (const auto range = os::environment_variable("TESSOLAR_SIMULATION_SEEDS")) return seed_range(*range);
    return {};
}

/// Fails with what broke, the seed that replays it and the steps that led there.
void play(std::uint32_t seed, bool show_steps) {
    simulation::Simulation run(seed);
    try {
        run.play(steps_a_run);
    } catch (const std::exception& broken) {
        ADD_FAILURE() << broken.what() << "\n\nReplay it with TESSOLAR_SIMULATION_SEED=" << seed
                      << ". The steps that led there:\n"
                      << run.log().text();
        return;
    }
    if (show_steps) std::cout << run.log().text();
}

/// Each run has a service, computers and engines of its own, so runs share nothing but the processor. The first
/// plays alone: the stand-in service's HTTP library readies what it keeps for all connections on first use, and
/// ThreadSanitizer cannot see how.
void play_side_by_side(const std::vector<std::uint32_t>& seeds) {
    play(seeds.front(), false);
    std::atomic<std::size_t> next = 1;
    std::vector<std::jthread> players;
    for (std::size_t n = 0; n < std::min(seeds.size(), runs_side_by_side); ++n) {
        players.emplace_back([&] {
            for (auto index = next++; index < seeds.size(); index = next++) play(seeds[index], false);
        });
    }
}

struct Simulation : testing::TestWithParam<std::uint32_t> {};

TEST_P(Simulation, LosesNoSetClaimsNoFalseSuccessAndEndsInAgreement) {
    play(GetParam(), false);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Simulation, testing::ValuesIn(fixed_seeds),
                         [](const auto& seed) { return formatted("seed_{}", seed.param); });

TEST(SimulationOfChosenSeeds, LosesNoSetClaimsNoFalseSuccessAndEndsInAgreement) {
    const auto seeds = chosen_seeds();
    if (seeds.empty()) GTEST_SKIP() << "TESSOLAR_SIMULATION_SEED or TESSOLAR_SIMULATION_SEEDS chooses the seeds.";
    if (seeds.size() == 1) return play(seeds.front(), true);
    play_side_by_side(seeds);
}

}  // namespace
}  // namespace tessolar::test
