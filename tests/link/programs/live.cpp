// Stands in for Live towards the link: a program of the user's, named as Live is, that connects to the link's port
// (its argument) and relays between it and the test that started it. It prints the port on which it waits for the
// test, and ends when either side does.

#include <cstdio>
#include <string_view>
#include <thread>
#include <vector>

#include "base/text.h"
#include "os/environment.h"
#include "os/tcp.h"

namespace tessolar {
namespace {

bool write_all(os::TcpStream& to, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto written = to.write_some(bytes);
        if (!written) return false;
        bytes.remove_prefix(*written);
        if (*written == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void relay(os::TcpStream& from, os::TcpStream& to) {
    std::vector<char> buffer(65'536);
    while (true) {
        const auto count = from.read_some(buffer, std::chrono::milliseconds(500));
        if (!count || !write_all(to, {buffer.data(), *count})) break;
    }
    from.shut_down();
    to.shut_down();
}

int run(const std::vector<std::string>& arguments) {
    const auto port = arguments.size() == 2 ? parse_number<std::uint16_t>(arguments[1]) : std::nullopt;
    if (!port) return 2;
    const auto link = os::TcpStream::connect_loopback(*port);
    const auto listener = os::TcpListener::on_loopback(0);
    if (!link || !listener) return 1;

    std::printf("%u\n", static_cast<unsigned>((*listener)->port()));
    std::fflush(stdout);
    const auto test = (*listener)->accept();
    if (!test) return 1;

    std::thread back([&] { relay(**link, **test); });
    relay(**test, **link);
    back.join();
    return 0;
}

}  // namespace
}  // namespace tessolar

int main(int argc, char** argv) {
    return tessolar::run(tessolar::os::launch_arguments(argc, argv));
}
