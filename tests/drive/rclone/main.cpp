// Stands in for rclone in the drive's tests. It does what the file "script" beside it says:
//
//   mount        serve | exit | exit-when-told
//   errors       lines that it writes to its error output once it has started
//   obscure      fail, to refuse the password
//   remote       the storage's name, which it answers when asked for the storage's features; or fail
//
// Every run appends its arguments, environment and process id to "runs", a line "arg …", "env …" or "pid …" each, and
// a line "--" after them. A mount that serves or waits to be told appends its "pid …" line to "settled" once it does.
// A mount that serves answers its remote control, and appends each order to "orders" as a line "PATH BODY".

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "base/format.h"
#include "base/text.h"
#include "os/environment.h"
#include "os/file.h"
#include "os/file_system.h"
#include "os/launch.h"
#include "os/pipe.h"
#include "os/tcp.h"

namespace tessolar {
namespace {

using namespace std::chrono_literals;

Path folder() {
    return os::program_path().value().parent_path();
}

std::string script_line(std::string_view key) {
    const auto script = os::read_file(folder() / "script").value_or("");
    for (const auto line : split(script, '\n')) {
        if (line.starts_with(key) && line.substr(key.size()).starts_with(' ')) {
            return std::string(line.substr(key.size() + 1));
        }
    }
    return {};
}

void write_to(std::size_t stream, std::string_view bytes) {
    os::duplicate_our_stream(stream).value().write(bytes).value();
}

std::string pid_line() {
    return formatted("pid {}", os::process_id());
}

void note_run(const std::vector<std::string>& arguments) {
    std::string run;
    for (const auto& argument : arguments) run += "arg " + argument + '\n';
    for (const auto& variable : os::environment_variables())
        run += "env " + variable.name + '=' + variable.value + '\n';
    run += pid_line() + '\n';
    const auto earlier = os::read_file(folder() / "runs").value_or("");
    os::write_file(folder() / "runs", earlier + run + "--\n").value();
}

int obscure() {
    os::PipeReader input(os::duplicate_our_stream(0).value());
    std::string password;
    std::string buffer(4096, '\0');
    while (const auto count = input.read(buffer).value()) password += buffer.substr(0, count);
    if (script_line("obscure") == "fail") return 1;
    write_to(1, "obscured-" + std::to_string(password.size()) + "\n");
    return 0;
}

int features() {
    const auto name = script_line("remote");
    if (name.empty() || name == "fail") return 1;
    write_to(1, formatted("{{\"Name\": \"{}\"}}\n", name));
    return 0;
}

void append_to(const Path& file, std::string_view line) {
    const auto earlier = os::read_file(file).value_or("");
    os::write_file(file, earlier + std::string(line) + '\n').value();
}

/// The announced length of a request's body, from its head.
std::size_t body_length(std::string_view head) {
    for (const auto line : split(head, '\n')) {
        if (to_ascii_lower(line).starts_with("content-length:")) {
            return parse_number<std::size_t>(trim(line.substr(15), " \r")).value_or(0);
        }
    }
    return 0;
}

/// Reads one request: its path without the first "/", and its body.
std::pair<std::string, std::string> read_order(os::TcpStream& stream) {
    std::string bytes;
    std::array<char, 4096> buffer{};
    for (;;) {
        const auto head_end = bytes.find("\r\n\r\n");
        if (head_end != std::string::npos) {
            const auto head = std::string_view(bytes).substr(0, head_end);
            const auto length = body_length(head);
            if (bytes.size() >= head_end + 4 + length) {
                return {std::string(split(head, ' ').at(1).substr(1)), bytes.substr(head_end + 4, length)};
            }
        }
        const auto count = stream.read_some(buffer, 1s);
        if (!count) return {};
        bytes.append(buffer.data(), *count);
    }
}

[[noreturn]] void answer_orders(std::uint16_t port) {
    const auto listener = os::TcpListener::on_loopback(port).value();
    for (;;) {
        const auto stream = listener->accept();
        if (!stream) continue;
        const auto [path, body] = read_order(**stream);
        append_to(folder() / "orders", path + ' ' + body);
        std::string_view reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}";
        while (!reply.empty()) {
            const auto written = (*stream)->write_some(reply).value_or(0);
            reply.remove_prefix(written);
            if (written == 0) std::this_thread::sleep_for(1ms);
        }
        std::this_thread::sleep_for(20ms);
        (*stream)->shut_down();
    }
}

int mount(const std::vector<std::string>& arguments) {
    const auto behaviour = script_line("mount");
    const auto errors = script_line("errors");
    if (!errors.empty()) write_to(2, replace_all(errors, "\\n", "\n"));
    if (behaviour == "exit") return 1;
    if (behaviour == "exit-when-told") {
        append_to(folder() / "settled", pid_line());
        while (!os::exists(folder() / "told")) std::this_thread::sleep_for(5ms);
        return 1;
    }
    os::create_folders(to_path(arguments.at(3))).value();
    append_to(folder() / "settled", pid_line());
    const auto address = std::ranges::find(arguments, "--rc-addr");
    answer_orders(parse_number<std::uint16_t>(address[1].substr(address[1].rfind(':') + 1)).value());
}

int run(const std::vector<std::string>& arguments) {
    note_run(arguments);
    const auto& mode = arguments.at(1);
    if (mode == "obscure") return obscure();
    if (mode == "backend") return features();
    if (mode == "mount") return mount(arguments);
    return 1;
}

}  // namespace
}  // namespace tessolar

// Ends at once, without the checks of a sanitized build, which would take time that the drive counts.
int main(int argc, char** argv) {
    std::_Exit(tessolar::run(tessolar::os::launch_arguments(argc, argv)));
}
