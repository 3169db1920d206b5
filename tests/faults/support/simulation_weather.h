#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>

#include "base/guarded.h"
#include "faults/support/simulation_log.h"
#include "sandbox/service/service.h"

namespace tessolar::test::simulation {

/// How unreliable the service is for a while: the chance that a request meets each fault.
struct Forecast {
    std::string name;
    /// The connection closes before the request has any effect.
    double drop = 0;
    /// The request takes effect, and then the connection closes before the answer.
    double lose_answer = 0;
    /// One byte of a file's contents changes on its way to storage or back.
    double damage = 0;
    /// The connection closes halfway through a file's contents, either way.
    double cut_off = 0;
};

inline const Forecast calm{.name = "calm"};

/// Decides by a seed which requests the service spoils, and notes each one in the log. Requests to the service come
/// one at a time, so a seed spoils the same ones on every run. Files may be fetched side by side, so their fate
/// hangs on which file it is and how often it has gone that way, not on the order of arrival.
class Weather {
public:
    Weather(sandbox::Service& service, std::uint32_t seed, Log& log);
    ~Weather();
    Weather(const Weather&) = delete;
    Weather& operator=(const Weather&) = delete;

    void set(const Forecast& forecast) { state_.lock()->forecast = forecast; }

    /// One of the forecasts that a run moves between, calm ones included.
    static Forecast any(std::mt19937& random);

private:
    sandbox::Response pass(sandbox::Request& request, const sandbox::Handler& serve);

    struct State {
        Forecast forecast = calm;
        std::uint32_t seed = 0;
        std::mt19937 random;
        /// How often each file has been sent or fetched.
        std::map<std::string, std::uint32_t, std::less<>> transfers;
    };

    /// The chance that decides the request's fate.
    static double roll(State& state, const sandbox::Request& request);

    sandbox::Service& service_;
    Log& log_;
    Guarded<State> state_;
};

}  // namespace tessolar::test::simulation
