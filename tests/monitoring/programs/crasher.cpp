// A process that sets crash reporting up as the application does, and then really crashes:
//
//     test-crasher FOLDER DSN on|off|switched-off fault|abort|throw|terminate

#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <thread>

#include "base/path.h"
#include "monitoring/crash_reports.h"
#include "os/environment.h"

namespace {

void crash(const std::string& how) {
    if (how == "abort") std::abort();
    if (how == "terminate") std::terminate();
    if (how == "throw") throw std::runtime_error("Could not open /home/ada/Song.als\nwith tsl_secret");
    // Not null, which a sanitizer would catch first.
    *reinterpret_cast<volatile int*>(how.size() * sizeof(int)) = 1;  // NOLINT(performance-no-int-to-ptr)
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tessolar;
    const auto arguments = os::launch_arguments(argc, argv);
    const config::Config config{.version = "0.5.6", .token_prefix = "tsl_", .report_endpoint = arguments.at(2)};
    SystemClock clock;
    monitoring::CrashReports reports(config, to_path(arguments.at(1)), clock, arguments.at(3) != "off");
    reports.init_crash_reports();
    reports.start_session();
    if (arguments.at(3) == "switched-off") reports.set_crash_reports_enabled(false);

    std::thread(crash, arguments.at(4)).join();
}
