#include "monitoring/sender.h"

#include <gmock/gmock.h>

#include "base/support/latch.h"
#include "monitoring/support/reporting.h"

namespace tessolar::test {
namespace {

using enum monitoring::Report::Kind;
using json::Object;

struct Sending : Reporting {
    /// Sends one report of each kind, and answers how many of each have arrived so far.
    std::pair<int, int> send_both() {
        sender.send({event, Object{}});
        sender.send({session, Object{}});
        sender.flush(2s);
        return {static_cast<int>(received("event").size()), static_cast<int>(received("session").size())};
    }

    void answer_once(int status, const sandbox::TextMap& headers) {
        service.inject("POST *", [=](sandbox::Request&, const sandbox::Handler&) {
            return sandbox::Response{.status = status, .headers = headers};
        });
    }

    monitoring::Sender sender{monitoring::parse_dsn(intake.dsn()).value(), {}, clock};
};

TEST(Dsn, NamesTheEnvelopeAddressAndTheKey) {
    const auto endpoint = monitoring::parse_dsn("https://abc123:old@ingest.example.test:8443/under/42").value();
    EXPECT_EQ(endpoint.envelope_url, "https://ingest.example.test:8443/under/api/42/envelope/");
    EXPECT_EQ(endpoint.public_key, "abc123");

    for (const char* other : {"", "https://ingest.example.test/42", "https://a@ingest.example.test/", "ftp://a@b/1"}) {
        EXPECT_FALSE(monitoring::parse_dsn(other)) << other;
    }
}

TEST_F(Sending, HonoursALimitForOneCategoryUntilItEnds) {
    answer_once(200, {{"X-Sentry-Rate-Limits", "9:transaction:key, 120.5:default;error:organization:quota"}});
    EXPECT_EQ(send_both(), std::pair(0, 1));
    clock.advance(119s);
    EXPECT_EQ(send_both(), std::pair(0, 2));
    clock.advance(2s);
    EXPECT_EQ(send_both(), std::pair(1, 3));
}

TEST_F(Sending, HonoursEveryFormOfALimitForEverything) {
    int arrived = 0;
    for (const auto& [headers, pause] : std::vector<std::pair<sandbox::TextMap, Duration>>{
             {{{"X-Sentry-Rate-Limits", "30::project"}}, 30s}, {{{"Retry-After", "10"}}, 10s}, {{}, 60s}}) {
        answer_once(429, headers);
        EXPECT_EQ(send_both(), std::pair(arrived, arrived));
        clock.advance(pause - 1ms);
        EXPECT_EQ(send_both(), std::pair(arrived, arrived));
        clock.advance(1ms);
        ++arrived;
        EXPECT_EQ(send_both(), std::pair(arrived, arrived));
    }
}

TEST_F(Sending, AFullQueueDropsWhatComesLater) {
    Latch queue_is_full(1);
    service.inject("POST *", sandbox::fault::before([&] { queue_is_full.wait(); }));
    sender.send({event, Object{}});
    EXPECT_TRUE(service.wait_for_requests("POST *"));
    for (int number = 1; number <= 100; ++number) sender.send({event, Object{{"number", number}}});
    queue_is_full.count_down();
    sender.flush(2s);

    EXPECT_EQ(received("event").size(), monitoring::Sender::queue_limit + 1);
    EXPECT_EQ(received("event").back()["number"], monitoring::Sender::queue_limit);
}

}  // namespace
}  // namespace tessolar::test
