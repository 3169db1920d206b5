#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "sandbox/service/service.h"

namespace tessolar::sandbox {

struct ReceivedReport {
    std::string envelope;  ///< As it arrived.
    std::string type;      ///< Of its one item: "event" or "session".
    std::string payload;   ///< JSON text.
};

/// The error-reporting service. It checks the project's key and the envelope's framing, and keeps what passes.
class ReportIntake {
public:
    explicit ReportIntake(Service& service);

    [[nodiscard]] const std::string& dsn() const { return dsn_; }
    /// In order of arrival.
    [[nodiscard]] std::vector<ReceivedReport> reports() const;

private:
    Response take(const Request& request);

    std::string key_;
    std::string dsn_;
    mutable std::mutex mutex_;
    std::vector<ReceivedReport> reports_;
};

}  // namespace tessolar::sandbox
