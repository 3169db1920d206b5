#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/support/results.h"
#include "base/support/test_clock.h"
#include "base/text.h"
#include "config/config.h"
#include "json/read.h"
#include "os/support/temp_folder.h"
#include "sandbox/service/report_intake.h"

namespace tessolar::test {

/// A report service, and what it takes to report to it.
struct Reporting : testing::Test {
    /// The payloads of the "event" or "session" items that have arrived.
    [[nodiscard]] std::vector<json::Value> received(std::string_view type) const {
        std::vector<json::Value> payloads;
        for (const auto& report : intake.reports()) {
            if (report.type == type) payloads.push_back(must(json::parse(report.payload)));
        }
        return payloads;
    }

    TempFolder folder;
    TestClock clock;
    sandbox::Service service;
    sandbox::ReportIntake& intake = service.add<sandbox::ReportIntake>();
    config::Config config{.version = "0.5.7", .token_prefix = "tsl_", .report_endpoint = intake.dsn()};
};

inline const json::Value& exception_in(const json::Value& event) {
    return event["exception"]["values"][0];
}

inline std::uint64_t address_in(const json::Value& text) {
    return parse_number<std::uint64_t>(text.text().substr(2), 16).value();
}

/// The addresses of the event's stack that lie in its first module, the program.
inline std::vector<std::uint64_t> frames_in_program(const json::Value& event) {
    const auto& program = event["debug_meta"]["images"][0];
    const auto start = address_in(program["image_addr"]);
    std::vector<std::uint64_t> inside;
    for (const auto& frame : exception_in(event)["stacktrace"]["frames"].elements()) {
        const auto address = address_in(frame["instruction_addr"]);
        if (address - start < program["image_size"].as_u64()) inside.push_back(address);
    }
    return inside;
}

}  // namespace tessolar::test
