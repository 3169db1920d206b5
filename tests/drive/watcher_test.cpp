// The change feed of a mounted drive, from a stand-in feed to the scripted drive program's remote control.

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <thread>

#include "base/encoding.h"
#include "base/guarded.h"
#include "base/scope_exit.h"
#include "base/support/results.h"
#include "drive/support/drive_computer.h"

namespace tessolar::test {
namespace {

using drive::MountState;
using enum MountState::Kind;

/// Answers each question with the next of its answers, and the last one from then on.
struct Feed {
    explicit Feed(std::vector<std::pair<int, std::string>> answers) : answers(std::move(answers)) {
        server.Get("/drive/dav/changes/me", [this](const httplib::Request& request, httplib::Response& response) {
            // Held until the answer is chosen, so that questions arriving together cannot take the
            // same one.
            const auto asked = questions.lock();
            asked->push_back({request.get_param_value("since"), request.get_header_value("Authorization")});
            if (const auto* on = clock.load()) asked_at.lock()->push_back(on->steady_now());
            // With four answers, the first question gets index 0 and the fifth min(5, 4) - 1 = 3,
            // the last again. An empty list would make at() throw. Plain `answers` would name the
            // constructor's parameter, which the lambda does not capture.
            const auto& [status, body] = this->answers.at(std::min(asked->size(), this->answers.size()) - 1);
            response.status = status;
            response.set_content(body, "text/plain");
        });
        port = server.bind_to_any_port("127.0.0.1");
        serving = std::jthread([this] { server.listen_after_bind(); });
    }
    // Makes listen_after_bind() return; otherwise joining `serving` would wait forever.
    ~Feed() { server.stop(); }

    std::vector<std::pair<int, std::string>> answers;
    // The "since" parameter and the Authorization header of each question, in order of arrival.
    Guarded<std::vector<std::pair<std::string, std::string>>> questions;
    /// When each question came, once a clock is given.
    std::atomic<const TestClock*> clock = nullptr;
    Guarded<std::vector<Instant>> asked_at;
    httplib::Server server;
    int port = 0;
    // Declared last, so it is joined before the server and the lists that its handler uses are
    // destroyed.
    std::jthread serving;
};

TEST(DriveWatcher, HasRcloneForgetWhatChangedAndSignsOutWhenRejected) {
    // Declared before the computer and so destroyed after it: the drive may still ask while it is
    // being stopped. The second answer has a space in its cursor, CRLF line ends and an empty
    // line, none of which may spoil the cursor or the paths.
    Feed feed({{200, "cursor c1\n/ignored\n"},
               {200, "cursor c 2\r\n/Songs/My Demo\r\n\r\n/Samples\n"},
               {200, "cursor c3\n"},
               {401, ""}});
    DriveComputer ada;
    ada.config.web_app_origin = formatted("http://127.0.0.1:{}", feed.port);
    ada.sign_in("ada@example.test", "tsl_ada");
    ada.drive.manager.start_mount("P:");

    ASSERT_TRUE(ada.advance_until([&] { return ada.state() == MountState{signed_out}; }));
    const auto questions = feed.questions.copy();
    // The feed would repeat its 401, so a count of four also shows that the drive has not asked
    // again after the rejection.
    ASSERT_EQ(questions.size(), 4U);
    EXPECT_EQ(questions[0].first, "");
    EXPECT_EQ(questions[1].first, "c1");
    EXPECT_EQ(questions[2].first, "c 2");
    EXPECT_EQ(questions[3].second, "Basic " + to_base64("ada@example.test:tsl_ada"));
    ASSERT_TRUE(ada.advance_until([&] { return ada.pages.shown.size() == 1; })) << "the setup page, last";
    // The list is exact: the third answer, a cursor without paths, must cause no order.
    EXPECT_EQ(ada.orders(), (std::vector<std::string>{R"(vfs/forget {"dir":"/Songs/My Demo","dir2":"/Samples"})",
                                                      "vfs/stats {}", "core/quit {}"}))
        << "the first answer only tells where the feed stands";
    EXPECT_EQ(must(ada.account.load_sign_in()), std::nullopt);
    EXPECT_FALSE(ada.letters.in_use('P'));
}

TEST(DriveWatcher, ABlockedDriveIsAskedAgainAfterHalfAMinute) {
    Feed feed({{200, "cursor c1\n"}, {403, ""}, {500, ""}, {200, "cursor c2\n"}});
    DriveComputer ada;
    ada.config.web_app_origin = formatted("http://127.0.0.1:{}", feed.port);
    // Set before the mount starts, so that asked_at has an entry for every question and its
    // indexes match those of `questions`.
    feed.clock = &ada.clock;
    ada.sign_in();
    ada.drive.manager.start_mount("P:");

    ASSERT_TRUE(ada.advance_until([&] { return feed.questions.copy().size() == 2; }));
    // The feed counts a question before its answer has reached the drive, so the message needs a
    // wait of its own.
    ASSERT_TRUE(ada.advance_until([&] { return ada.state().message.has_value(); }));
    EXPECT_EQ(ada.state(), (MountState{mounted, "Tessolar's server blocked the drive. Try again later."}));
    ASSERT_TRUE(ada.advance_until([&] { return feed.questions.copy().size() == 3; }));
    // Timed by the feed: the test itself may see each question a step of the clock late.
    const auto asked_at = feed.asked_at.copy();
    // Index 1 is the question answered with 403 and index 2 the next one. The 30 seconds are the
    // test clock's, not real ones.
    EXPECT_GE(asked_at.at(2) - asked_at.at(1), 30s);
    EXPECT_EQ(ada.state().message, "Tessolar's server blocked the drive. Try again later.") << "also through a failure";
    ASSERT_TRUE(ada.advance_until([&] { return ada.state() == MountState{mounted}; }));
}

TEST(DriveWatcher, ARejectionOfAnOlderSignInStartsTheDriveAgain) {
    // Declared before the server, whose handler uses it and must have ended before it is
    // destroyed.
    DriveComputer ada;
    ada.sign_in("ada@example.test", "tsl_old");
    const auto old_sign_in = "Basic " + to_base64("ada@example.test:tsl_old");
    httplib::Server feed;
    feed.Get("/drive/dav/changes/me", [&](const httplib::Request& request, httplib::Response& response) {
        // The answer depends on the sign-in and not on the order of questions, which is why Feed
        // does not serve here.
        if (request.get_header_value("Authorization") == old_sign_in) {
            // Stored before the 401 goes out, so the drive finds a newer token than the rejected
            // one when the answer arrives.
            ada.sign_in("ada@example.test", "tsl_new");  // while the old one was on its way
            response.status = 401;
        } else {
            response.set_content("cursor c1\n", "text/plain");
        }
    });
    const int port = feed.bind_to_any_port("127.0.0.1");
    const std::jthread serving([&] { feed.listen_after_bind(); });
    // Runs before `serving` is joined, also when a failed ASSERT leaves the test early.
    const ScopeExit stop_feed([&] { feed.stop(); });
    ada.config.web_app_origin = formatted("http://127.0.0.1:{}", port);
    ada.drive.manager.start_mount("P:");

    // Both halves are needed: the first run alone already reaches `mounted`, and the second is
    // counted while it may still be starting.
    ASSERT_TRUE(ada.advance_until([&] { return ada.mounts().size() == 2 && ada.state() == MountState{mounted}; }));
    EXPECT_EQ(must(ada.account.load_sign_in())->token, "tsl_new");
    EXPECT_EQ(ada.pages.shown.size(), 0U);
}

}  // namespace
}  // namespace tessolar::test
