#include "monitoring/crash_reports.h"

#include <gmock/gmock.h>

#include <future>

#include "app/support/whole_computer.h"
#include "base/support/latch.h"
#include "monitoring/support/reporting.h"
#include "os/environment.h"
#include "os/temporary.h"

namespace tessolar::test {
namespace {

using monitoring::CrashReports;
using testing::IsEmpty;
using testing::SizeIs;

TEST_F(Reporting, AnEscapedExceptionArrivesMaskedWithItsStackModulesAndBreadcrumbs) {
    CrashReports reports(config, folder.path(), clock, true);
    // Makes this process note where exceptions are thrown.
    reports.init_crash_reports();
    for (int number = 0; number <= 100; ++number) reports.add_breadcrumb("test", formatted("{} a.als", number));

    const std::function<int(int)> descend = [&](int depth) {
        if (depth == 0) throw std::out_of_range("ada@example.test sent tsl_secret");
        return descend(depth - 1) * depth;
    };
    Threads threads(std::bind_front(&CrashReports::capture_fault, &reports));
    threads.spawn("upload", [&] { descend(50); });
    threads.wait_until_idle();
    reports.close_crash_reports();

    ASSERT_THAT(received("event"), SizeIs(1));
    const auto event = received("event").front();
    EXPECT_EQ(exception_in(event)["type"], "std::out_of_range");
    EXPECT_EQ(exception_in(event)["value"], "[email] sent [token]");
    EXPECT_EQ(event["transaction"], "upload");
    EXPECT_EQ(event["release"], "tessolar-desktop@0.5.7");
    EXPECT_EQ(event["environment"], "production");
    EXPECT_EQ(event["server_name"], "desktop");
    EXPECT_THAT(event["breadcrumbs"]["values"].elements(), SizeIs(100));
    EXPECT_EQ(event["breadcrumbs"]["values"][0]["message"], "1 [file]");

    EXPECT_EQ(event["debug_meta"]["images"][0]["code_file"], formatted("monitoring_tests{}", os::program_suffix));
    for (const auto& image : event["debug_meta"]["images"].elements()) {
        EXPECT_EQ(image["code_file"].text().find_first_of("/\\"), std::string::npos);
    }
    EXPECT_GE(frames_in_program(event).size(), 50U) << "the stack of the throw, not of the catch";
}

TEST_F(Reporting, ASessionIsOpenedAndClosedWithItsCountOfErrors) {
    CrashReports reports(config, folder.path(), clock, true);
    reports.start_session();
    reports.set_crash_reports_enabled(true);
    reports.capture_test_error();
    reports.close_crash_reports();

    EXPECT_EQ(exception_in(received("event").at(0))["value"], "Sentry test error 1748779200000");
    const auto sessions = received("session");
    ASSERT_THAT(sessions, SizeIs(2));
    EXPECT_EQ(sessions[0]["init"], true);
    EXPECT_EQ(sessions[1]["sid"], sessions[0]["sid"]);
    EXPECT_EQ(sessions[1]["status"], "exited");
    EXPECT_EQ(sessions[1]["errors"], 1);
}

TEST_F(Reporting, NothingFromATimeWithoutConsentIsEverSent) {
    CrashReports reports(config, folder / "reports", clock, false);
    reports.init_crash_reports();
    reports.start_session();
    reports.add_breadcrumb("test", "while off");
    reports.capture_test_error();
    reports.close_crash_reports();
    EXPECT_THAT(names_in(folder.path()), IsEmpty());

    reports.set_crash_reports_enabled(true);
    reports.capture_test_error();
    reports.close_crash_reports();
    EXPECT_THAT(received("session"), SizeIs(2));
    ASSERT_THAT(received("event"), SizeIs(1));
    EXPECT_THAT(received("event")[0]["breadcrumbs"]["values"].elements(), IsEmpty());
}

TEST_F(Reporting, SwitchingOffForgetsWhatHasNotLeftYet) {
    Latch switched_off(1);
    service.inject("POST *", sandbox::fault::before([&] { switched_off.wait(); }));
    CrashReports reports(config, folder.path(), clock, true);
    reports.start_session();
    EXPECT_TRUE(service.wait_for_requests("POST *"));
    reports.capture_test_error();
    reports.set_crash_reports_enabled(false);
    switched_off.count_down();

    reports.set_crash_reports_enabled(true);
    reports.close_crash_reports();
    EXPECT_THAT(received("event"), IsEmpty());
    const auto sessions = received("session");
    ASSERT_THAT(sessions, SizeIs(3));
    EXPECT_NE(sessions[1]["sid"], sessions[0]["sid"]);
}

TEST_F(Reporting, TheExitWaitsTwoSecondsForASilentService) {
    service.inject("POST *", sandbox::fault::hang(), sandbox::always());
    CrashReports reports(config, folder.path(), clock, true);
    reports.start_session();
    auto closed = std::async(std::launch::async, [&] { reports.close_crash_reports(); });

    EXPECT_TRUE(clock.await_waiters());
    clock.advance(1999ms);
    EXPECT_TRUE(clock.await_waiters());
    clock.advance(1ms);
    closed.get();
}

TEST_F(Reporting, TheApplicationReportsItsThreadsFaultsUntilTheUserSaysNo) {
    WholeComputer computer;
    computer.config.report_endpoint = intake.dsn();
    const auto run_with_a_fault = [&](bool consent) {
        computer.start();
        must(computer.invoke("set_crash_reports", json::Object{{"on", consent}}));
        computer.modules().threads.spawn("faulty", [] { throw 7; });
        computer.stop();
    };

    run_with_a_fault(true);
    EXPECT_EQ(exception_in(received("event").at(0))["type"], "unknown exception");
    EXPECT_THAT(received("session"), SizeIs(2));

    run_with_a_fault(false);
    service.forget_requests();
    run_with_a_fault(false);
    EXPECT_THAT(received("event"), SizeIs(1));
    EXPECT_THAT(service.requests(), IsEmpty());
}

TEST_F(Reporting, ConsentStaysAsItWasWhenItCannotBeSaved) {
    WholeComputer computer;
    computer.config.report_endpoint = intake.dsn();
    must(settings::Store(computer.places.config).set_crash_reports_setting(false));
    const os::FixedTemporaryNames fixed;
    put_file(os::FixedTemporaryNames::of(computer.places.config / "settings.json") / "in the way", "");
    computer.start();

    EXPECT_EQ(failure_of(computer.invoke("set_crash_reports", json::Object{{"on", true}})),
              "Could not save the settings on this computer.");
    computer.stop();
    EXPECT_THAT(service.requests(), IsEmpty());
}

}  // namespace
}  // namespace tessolar::test
