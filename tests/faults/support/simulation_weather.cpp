/*
 * Puts repeatable faults between the service and its callers. The constructor hooks `pass` into
 * the service; for each request it gets, it draws one number under the lock, holds it against the
 * current forecast and picks at most one fault. The service and the log must outlive the object,
 * which keeps references to both.
 */
#include "faults/support/simulation_weather.h"

#include <array>

#include "base/format.h"
#include "base/text.h"

namespace tessolar::test::simulation {
namespace {

/// A number in [0, 1) that depends on nothing but the generator, unlike the standard distributions.
double chance(std::mt19937& random) {
    // The divisor is 4294967296, one more than the largest draw, so the result stays below 1.
    return static_cast<double>(random()) / (static_cast<double>(std::mt19937::max()) + 1.0);
}

bool carries_file(const sandbox::Request& request) {
    return request.path.starts_with("/storage/");
}

/// FNV-1a, which is the same everywhere.
std::uint32_t digest_of(std::string_view text) {
    std::uint32_t digest = 2166136261U;
    for (const char c : text) digest = (digest ^ static_cast<unsigned char>(c)) * 16777619U;
    return digest;
}

}  // namespace

Weather::Weather(sandbox::Service& service, std::uint32_t seed, Log& log)
    : service_(service), log_(log), state_(State{.seed = seed, .random = std::mt19937(seed)}) {
    service_.inject(
        "*", [this](sandbox::Request& request, const sandbox::Handler& serve) { return pass(request, serve); },
        sandbox::always());
}

// The injected handler holds `this`, so it must not outlast the object.
Weather::~Weather() {
    service_.clear_faults();
}

Forecast Weather::any(std::mt19937& random) {
    static const std::array forecasts{
        calm,
        calm,
        calm,
        Forecast{.name = "drizzle", .drop = 0.03, .lose_answer = 0.03, .damage = 0.05, .cut_off = 0.03},
        Forecast{.name = "lost answers", .lose_answer = 0.12},
        Forecast{.name = "dropped requests", .drop = 0.12},
        Forecast{.name = "damaged files", .damage = 0.3, .cut_off = 0.2},
        Forecast{.name = "storm", .drop = 0.08, .lose_answer = 0.08, .damage = 0.15, .cut_off = 0.1},
        Forecast{.name = "outage", .drop = 1.0},
    };
    // Three of the nine entries are calm, so a third of the picks are.
    return forecasts.at(random() % forecasts.size());
}

double Weather::roll(State& state, const sandbox::Request& request) {
    if (!carries_file(request)) return chance(state.random);
    // The path ends in the content's hash; the project's id before it differs from run to run.
    const auto key = request.method + " " + request.path.substr(request.path.rfind('/') + 1);
    // The count starts at 1 and is part of the seed, so a repeated transfer gets a fresh number.
    // Fetching and sending count separately, as the method is in the key.
    std::seed_seq seeds{state.seed, digest_of(key), ++state.transfers[key]};
    std::mt19937 random(seeds);
    return chance(random);
}

sandbox::Response Weather::pass(sandbox::Request& request, const sandbox::Handler& serve) {
    sandbox::Fault fault;
    std::string what;
    {
        auto state = state_.lock();
        const auto& forecast = state->forecast;
        auto roll = Weather::roll(*state, request);
        // Each call takes its likelihood off the same roll, so the faults share one range. In a
        // storm, a file's roll of 0.2 falls to 0.12, then 0.04, then below zero at damage.
        const auto meets = [&roll](double likelihood) { return (roll -= likelihood) < 0; };
        if (meets(forecast.drop)) {
            fault = sandbox::fault::drop();
            what = "dropped";
        } else if (meets(forecast.lose_answer)) {
            fault = sandbox::fault::lose_answer();
            what = "answer lost";
        } else if (carries_file(request) && meets(forecast.damage)) {
            fault = sandbox::fault::damage();
            what = "damaged";
        } else if (carries_file(request) && meets(forecast.cut_off)) {
            fault = sandbox::fault::break_off();
            what = "cut off halfway";
        }
    }
    // The lock is released by now, so a slow request does not hold up the others.
    if (!fault) return serve(request);
    log_.add(formatted("      {} {}: {}", request.method, request.target, what));
    return fault(request, serve);
}

}  // namespace tessolar::test::simulation
