// Stands in for rclone in the drive's tests, answering what the program asks as rclone 1.60 does. It does what the
// file "script" beside it says:
//
//   mount        serve | serve-until-told, then end as a killed one would | exit | exit-when-told
//   errors       lines that it writes to its error output once it has started
//   obscure      fail, to refuse the password
//   remote       fail, to name no storage when asked for its details
//   uploads      refuse, to keep every file of its cache waiting for its upload
//   write        PATH TEXT, a file that the user writes to the drive while it serves; one line each
//   edit         PATH TEXT, the same for a change to the start of a file that is 1000 bytes longer on the service
//
// Like rclone, it names the storage after its settings (":webdav{…}", the part in braces changing with them), keeps a
// mount's files in "--cache-dir" under that name with a note on each, and at its start uploads every file that its
// cache holds waiting, unless told to refuse; "uploaded" beside it then holds the file at its path.
//
// Every run appends its arguments, environment and process id to "runs", a line "arg …", "env …" or "pid …" each, and
// a line "--" after them. A mount that serves or waits to be told appends its "pid …" line to "settled" once it does.
// A mount that serves answers its remote control, and appends each order to "orders" as a line "PATH BODY"; it ends
// when told "core/quit".

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <span>
#include <thread>

#include "base/encoding.h"
#include "base/format.h"
#include "base/random.h"
#include "base/sha256.h"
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

std::vector<std::string> script_lines(std::string_view key) {
    const auto script = os::read_file(folder() / "script").value_or("");
    std::vector<std::string> lines;
    for (const auto line : split(script, '\n')) {
        if (line.starts_with(key) && line.substr(key.size()).starts_with(' ')) {
            lines.emplace_back(line.substr(key.size() + 1));
        }
    }
    return lines;
}

std::string script_line(std::string_view key) {
    const auto lines = script_lines(key);
    return lines.empty() ? "" : lines.front();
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
    // A fresh block of 16 bytes before the password makes another text every time.
    write_to(1, to_base64_url(random_bytes(16) + password) + "\n");
    return 0;
}

/// The storage's name, with the part that its settings add, as the mount's cache and its details name it.
std::string remote_name() {
    std::string settings;
    for (const auto& variable : os::environment_variables()) {
        if (variable.name.starts_with("RCLONE_WEBDAV_")) settings += variable.name + '=' + variable.value + '\n';
    }
    return formatted(":webdav{{{}}}", to_base64_url(sha256_bytes(settings)).substr(0, 5));
}

int details(const std::vector<std::string>& arguments) {
    const std::vector<std::string> asked{"rc", "--loopback", "operations/fsinfo", "fs=:webdav:"};
    if (!std::ranges::equal(std::span(arguments).subspan(1), asked) || script_line("remote") == "fail") return 1;
    write_to(1, formatted("{{\n\t\"Name\": \"{}\",\n\t\"Root\": \"\"\n}}\n", remote_name()));
    return 0;
}

/// "backend features" builds the storage without its settings' part.
int features() {
    write_to(1, "{\n\t\"Name\": \":webdav\",\n\t\"Root\": \"\"\n}\n");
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

/// A mount's cache: its files, and a note on each that says whether it waits for its upload.
struct Cache {
    Path files;
    Path notes;
};

Cache cache_of(const std::vector<std::string>& arguments) {
    // rclone spells a name for Windows with a full-width colon, which Windows allows in a file name.
    const auto name =
        os::program_suffix == std::string_view(".exe") ? replace_all(remote_name(), ":", "\uff1a") : remote_name();
    const auto cache_dir = to_path(std::ranges::find(arguments, "--cache-dir")[1]);
    return {cache_dir / "vfs" / to_path(name), cache_dir / "vfsMeta" / to_path(name)};
}

/// Notes which bytes of the file the cache holds, from the start: `held` of `size`.
void note(const Cache& cache, const Path& file, bool waiting, std::size_t held, std::size_t size) {
    const auto text = formatted(
        "{{\n\t\"Size\": {},\n\t\"Rs\": [\n\t\t{{\n\t\t\t\"Pos\": 0,\n\t\t\t\"Size\": {}\n\t\t}}"
        "\n\t],\n\t\"Dirty\": {}\n}}",
        size, held, waiting);
    os::write_file(cache.notes / file, text).value();
}

void add_files(const Path& root, const Path& folder, std::vector<Path>& files) {
    for (const auto& entry : os::list_folder(folder).value_or(std::vector<os::FolderEntry>{})) {
        if (entry.kind == os::FileKind::folder) add_files(root, entry.path, files);
        if (entry.kind == os::FileKind::file) files.push_back(entry.path.lexically_relative(root));
    }
}

std::vector<Path> waiting_files(const Cache& cache) {
    std::vector<Path> notes;
    add_files(cache.notes, cache.notes, notes);
    std::erase_if(notes, [&](const Path& file) {
        return !os::read_file(cache.notes / file).value_or("").contains("\"Dirty\": true");
    });
    return notes;
}

/// A new file, or with `on_service` bytes more, an edit of the start of a file of which the cache held nothing yet.
void write_to_drive(const Cache& cache, std::string_view line, std::size_t on_service = 0) {
    const auto space = line.find(' ');
    const auto file = to_path(line.substr(0, space));
    const auto bytes = space == std::string_view::npos ? "" : line.substr(space + 1);
    os::create_folders((cache.files / file).parent_path()).value();
    os::create_folders((cache.notes / file).parent_path()).value();
    os::write_file(cache.files / file, bytes).value();
    note(cache, file, true, bytes.size(), bytes.size() + on_service);
}

void upload_waiting_files(const Cache& cache) {
    for (const auto& file : waiting_files(cache)) {
        const auto uploaded = folder() / "uploaded" / file;
        os::create_folders(uploaded.parent_path()).value();
        const auto bytes = os::read_file(cache.files / file).value_or("");
        os::write_file(uploaded, bytes).value();
        note(cache, file, false, bytes.size(), bytes.size());
    }
}

std::string answer_to(std::string_view path, const Cache& cache) {
    if (path != "vfs/stats") return "{}";
    return formatted("{{\"diskCache\": {{\"uploadsInProgress\": 0, \"uploadsQueued\": {}}}}}",
                     waiting_files(cache).size());
}

[[noreturn]] void answer_orders(std::uint16_t port, const Cache& cache) {
    const auto listener = os::TcpListener::on_loopback(port).value();
    for (;;) {
        const auto stream = listener->accept();
        if (!stream) continue;
        const auto [path, body] = read_order(**stream);
        append_to(folder() / "orders", path + ' ' + body);
        const auto answer = answer_to(path, cache);
        auto reply =
            formatted("HTTP/1.1 200 OK\r\nContent-Length: {}\r\nConnection: close\r\n\r\n{}", answer.size(), answer);
        std::string_view rest = reply;
        while (!rest.empty()) {
            const auto written = (*stream)->write_some(rest).value_or(0);
            rest.remove_prefix(written);
            if (written == 0) std::this_thread::sleep_for(1ms);
        }
        std::this_thread::sleep_for(20ms);
        (*stream)->shut_down();
        if (path == "core/quit") std::_Exit(0);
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
    const auto cache = cache_of(arguments);
    os::create_folders(cache.files).value();
    os::create_folders(cache.notes).value();
    if (script_line("uploads") != "refuse") upload_waiting_files(cache);
    for (const auto& line : script_lines("write")) write_to_drive(cache, line);
    for (const auto& line : script_lines("edit")) write_to_drive(cache, line, 1000);

    os::create_folders(to_path(arguments.at(3))).value();
    append_to(folder() / "settled", pid_line());
    if (behaviour == "serve-until-told") {
        std::thread([] {
            while (!os::remove_file(folder() / "told")) std::this_thread::sleep_for(5ms);
            std::_Exit(137);
        }).detach();
    }
    const auto address = std::ranges::find(arguments, "--rc-addr");
    answer_orders(parse_number<std::uint16_t>(address[1].substr(address[1].rfind(':') + 1)).value(), cache);
}

int run(const std::vector<std::string>& arguments) {
    note_run(arguments);
    const auto& mode = arguments.at(1);
    if (mode == "obscure") return obscure();
    if (mode == "rc") return details(arguments);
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
