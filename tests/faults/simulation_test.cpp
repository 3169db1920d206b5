// Three computers work on one project at random while the service misbehaves, and every run is a seed.
//
//     TESSOLAR_SIMULATION_SEED=17 faults_tests --gtest_filter='*Simulation*'   replays seed 17 alone, and prints it
//     TESSOLAR_SIMULATION_SEEDS=500 ...                                      runs seeds 1 to 500 as well
//     TESSOLAR_SIMULATION_SEEDS=1000-1200 ...                                runs these as well

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "base/text.h"
#include "faults/support/simulation.h"
#include "os/environment.h"

namespace tessolar::test {
namespace {

/// The seeds that every run plays. A seed that once found a fault stays here.
const std::vector<std::uint32_t> fixed_seeds{1, 2, 3, 4};

constexpr int steps_a_run = 80;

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

std::vector<std::uint32_t> seeds_to_play() {
    if (const auto one = os::environment_variable("TESSOLAR_SIMULATION_SEED")) return {seed_from(*one)};
    auto seeds = fixed_seeds;
    if (const auto more = os::environment_variable("TESSOLAR_SIMULATION_SEEDS")) {
        for (const auto seed : seed_range(*more)) {
            if (std::ranges::find(seeds, seed) == seeds.end()) seeds.push_back(seed);
        }
    }
    return seeds;
}

struct Simulation : testing::TestWithParam<std::uint32_t> {};

TEST_P(Simulation, LosesNoSetClaimsNoFalseSuccessAndEndsInAgreement) {
    simulation::Simulation run(GetParam());
    try {
        run.play(steps_a_run);
    } catch (const std::exception& broken) {
        ADD_FAILURE() << broken.what() << "\n\nReplay it with TESSOLAR_SIMULATION_SEED=" << GetParam()
                      << ". The steps that led there:\n"
                      << run.log().text();
        return;
    }
    // Whoever replays one seed wants to see it play.
    if (os::environment_variable("TESSOLAR_SIMULATION_SEED")) std::cout << run.log().text();
}

INSTANTIATE_TEST_SUITE_P(Seeds, Simulation, testing::ValuesIn(seeds_to_play()),
                         [](const auto& seed) { return formatted("seed_{}", seed.param); });

}  // namespace
}  // namespace tessolar::test
