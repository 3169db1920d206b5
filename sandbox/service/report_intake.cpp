/*
 * Takes in error reports and lists what it has kept. The constructor makes a random key, puts it
 * into the dsn and adds both routes; a report must carry that key and pass open_envelope before it
 * is stored.
 */
#include "sandbox/service/report_intake.h"

#include <sstream>

#include "sandbox/common/crypto.h"
#include "sandbox/service/json.h"

namespace tessolar::sandbox {
namespace {

Json read_line(std::istream& lines, std::string& text) {
    std::getline(lines, text);
    // Without exceptions, bad text gives a discarded value, which is no object either, so one
    // check covers both.
    auto value = Json::parse(text, nullptr, false);
    if (!value.is_object()) throw Refusal(400, "bad_request", "A line of the envelope is not a JSON object.");
    return value;
}

ReceivedReport open_envelope(const std::string& envelope) {
    std::istringstream lines(envelope);
    std::string line;
    read_line(lines, line);
    const auto item = read_line(lines, line);
    read_line(lines, line);
    // After three reads, line holds the payload. A payload of {} needs a length of 2, and a
    // missing length counts as 0, which no JSON object fits.
    if (item.value("length", 0U) != line.size())
        throw Refusal(400, "bad_request", "The item is not as long as its header says.");
    return {envelope, item.value("type", ""), line};
}

}  // namespace

ReportIntake::ReportIntake(Service& service) : key_(random_hex(16)), dsn_(service.origin() + "/1") {
    dsn_.insert(dsn_.find("//") + 2, key_ + "@");

    service.route("POST", "/api/1/envelope/", [this](const Request& request) { return take(request); });
    service.route("GET", "/sandbox/reports", [this](const Request&) {
        auto list = Json::array();
        for (const auto& [envelope, type, payload] : reports()) {
            list.push_back({{"envelope", envelope}, {"type", type}, {"payload", Json::parse(payload)}});
        }
        return json_response({{"dsn", dsn_}, {"reports", list}});
    });
}

std::vector<ReceivedReport> ReportIntake::reports() const {
    const std::scoped_lock lock(mutex_);
    return reports_;
}

Response ReportIntake::take(const Request& request) {
    if (!request.header("x-sentry-auth").contains("sentry_key=" + key_)) {
        throw Refusal(401, "unauthorized", "That is not this project's key.");
    }
    // Opened before the lock is taken, so a refused envelope never touches the list.
    const auto report = open_envelope(request.body);
    const std::scoped_lock lock(mutex_);
    reports_.push_back(report);
    return json_response(Json::object());
}

}  // namespace tessolar::sandbox
