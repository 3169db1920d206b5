#include <gmock/gmock.h>

#include "base/support/locations.h"
#include "monitoring/crash_reports.h"
#include "monitoring/support/reporting.h"
#include "os/process.h"
#include "settings/support/unreadable_file.h"

namespace tessolar::test {
namespace {

using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;

struct Crashing : Reporting {
    /// The child reports to nobody, so that only what the next start sends arrives.
    void crash(const std::string& how, const std::string& consent = "on") {
        const auto finished =
            must(os::run({.program = built_program("test-crasher"),
                          .arguments = {to_text(folder.path()), "http://key@127.0.0.1:1/1", consent, how}}));
        EXPECT_NE(finished.exit_code, 0) << "the crash must stay one";
    }

    void start_again(bool consent = true) {
        monitoring::CrashReports reports(config, folder.path(), clock, consent);
        reports.init_crash_reports();
        reports.close_crash_reports();
    }
};

TEST_F(Crashing, EveryKindOfCrashIsSentOnceByTheNextStart) {
    struct Case {
        std::string how;
        std::string type;
        std::string text;
    };
    std::size_t crashes = 0;
    for (const auto& [how, type, text] : {
             Case{"fault", os::on_windows ? "EXCEPTION_0xc0000005" : "SIGSEGV", ""},
             Case{"abort", "SIGABRT", ""},
             Case{"terminate", "std::terminate", ""},
             Case{"throw", "std::runtime_error", "Could not open [path] with [token]"},
         }) {
        SCOPED_TRACE(how);
        crash(how);
        const auto stored = contents_of(folder / "last-crash.txt");
        EXPECT_FALSE(stored.contains("tsl_secret") || stored.contains("Song.als"));
        start_again();
        start_again();

        ASSERT_THAT(received("event"), SizeIs(++crashes));
        const auto event = received("event").back();
        EXPECT_EQ(exception_in(event)["type"], type);
        EXPECT_EQ(exception_in(event)["value"], text);
        EXPECT_EQ(event["level"], "fatal");
        EXPECT_EQ(event["release"], "tessolar-desktop@0.5.6") << "the release that crashed";
        EXPECT_EQ(event["debug_meta"]["images"][0]["code_file"], formatted("test-crasher{}", os::program_suffix));
        EXPECT_THAT(frames_in_program(event), Not(IsEmpty()));
        ASSERT_THAT(received("session"), SizeIs(crashes));
        EXPECT_EQ(received("session").back()["status"], "crashed");
    }
}

TEST_F(Crashing, TheRecordWaitsForAStartThatReachesTheService) {
    crash("abort");
    for (const auto& fault : {sandbox::fault::drop(), sandbox::fault::answer(503)}) {
        service.inject("POST *", fault, sandbox::always());
        start_again();
        service.clear_faults();
    }
    EXPECT_THAT(intake.reports(), IsEmpty());

    start_again();
    EXPECT_THAT(received("event"), SizeIs(1));
    EXPECT_THAT(names_in(folder.path()), IsEmpty());
}

TEST_F(Crashing, WithoutConsentNothingIsWrittenAndAnOlderRecordIsRemovedUnsent) {
    for (const char* consent : {"off", "switched-off"}) {
        crash("fault", consent);
        crash("throw", consent);
        EXPECT_THAT(names_in(folder.path()), IsEmpty()) << consent;
    }
    crash("fault");
    start_again(false);
    EXPECT_THAT(names_in(folder.path()), IsEmpty());
    EXPECT_THAT(service.requests(), IsEmpty());
}

TEST_F(Crashing, ARecordThatCannotBeReadJustNowWaitsForALaterStart) {
    crash("abort");
    {
        const auto held = make_unreadable(folder / "last-crash.txt");
        start_again();
    }
    EXPECT_THAT(received("event"), IsEmpty());

    start_again();
    EXPECT_THAT(received("event"), SizeIs(1));
}

TEST_F(Crashing, ADamagedRecordIsRemovedUnsent) {
    for (const char* damaged :
         {"", "{\"event\":{}}\nSIGSEGV", "{\"event\":7}\nSIGSEGV\n1\n2 ", "{\"event\":{}}\nSIGSEGV\nx\n"}) {
        put_file(folder / "last-crash.txt", damaged);
        start_again();
        EXPECT_THAT(names_in(folder.path()), IsEmpty()) << damaged;
    }
    EXPECT_THAT(service.requests(), IsEmpty());
}

}  // namespace
}  // namespace tessolar::test
