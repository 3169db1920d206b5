#include "faults/support/simulation_weather.h"

#include <array>

#include "base/format.h"
#include "base/text.h"

namespace tessolar::test::simulation {
namespace {

/// A number in [0, 1) that depends on nothing but the generator, unlike the standard distributions.
double chance(std::mt19937& random) {
    return static_cast<double>(random()) / (static_cast<double>(std::mt19937::max()) + 1.0);
}

bool carries_file(const sandbox::Request& request) {
    return request.path.starts_with("/storage/");
}

}  // namespace

Weather::Weather(sandbox::Service& service, std::uint32_t seed, Log& log)
    : service_(service), log_(log), state_(State{.random = std::mt19937(seed)}) {
    service_.inject(
        "*", [this](sandbox::Request& request, const sandbox::Handler& serve) { return pass(request, serve); },
        sandbox::always());
}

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
    return forecasts.at(random() % forecasts.size());
}

sandbox::Response Weather::pass(sandbox::Request& request, const sandbox::Handler& serve) {
    sandbox::Fault fault;
    std::string what;
    {
        auto state = state_.lock();
        const auto& forecast = state->forecast;
        auto roll = chance(state->random);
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
    if (!fault) return serve(request);
    log_.add(formatted("      {} {}: {}", request.method, request.target, what));
    return fault(request, serve);
}

}  // namespace tessolar::test::simulation
