// Preloaded into a program under test, this library stands in front of the C library's calls that change files. Once
// the program arms it, it counts those calls that touch one folder, and makes the Nth of them fail with a full disk,
// or kills the process right there, before the call is made, or plays Live: it saves a set right then, and lets the
// call go on.
//
//     TESSOLAR_FAULTS_ROOT  the folder whose files are counted: paths below it, and descriptors opened there
//     TESSOLAR_FAULTS_AT    N, from 1; none or 0 counts only
//     TESSOLAR_FAULTS_MODE  "full" (ENOSPC), "kill" (SIGKILL) or "save"
//     TESSOLAR_FAULTS_SAVE  for "save": the set's path, a line feed, and the bytes that Live saves into it
//
// It takes these variables and LD_PRELOAD out of the environment as it loads, so that the programs that the program
// starts, such as the set engine, are neither counted nor hit: the engine writes into a project folder only where the
// program's own commands tell it to, and the program's own next steps, which are counted, read and move what it wrote.
// The program asks through `dlsym`:
//
//     tessolar_faults_arm()    starts counting
//     tessolar_faults_disarm() stops it, as when the disk has room again
//     tessolar_faults_calls()  how many calls were counted
//     tessolar_faults_hit()    whether the Nth call came
//     tessolar_faults_what()   that call, such as "call 7, rename /…/state.json: ENOSPC"

#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

enum class Mode { full, kill, save };

struct Settings {
    std::string root;  // with a "/" at the end
    long at = 0;
    Mode mode = Mode::full;
    std::string save_into;
    std::string saved_bytes;
};

Settings& settings() {
    static Settings taken;
    return taken;
}

std::atomic<bool> armed{false};
std::atomic<long> calls{0};
std::atomic<bool> hit{false};

constexpr int max_descriptors = 1 << 16;
std::array<std::atomic<bool>, max_descriptors> ours{};

__attribute__((constructor)) void take_settings() {
    auto& taken = settings();
    if (const char* root = std::getenv("TESSOLAR_FAULTS_ROOT")) taken.root = std::string(root) + "/";
    if (const char* at = std::getenv("TESSOLAR_FAULTS_AT")) taken.at = std::strtol(at, nullptr, 10);
    if (const char* mode = std::getenv("TESSOLAR_FAULTS_MODE")) {
        taken.mode = std::strcmp(mode, "kill") == 0   ? Mode::kill
                     : std::strcmp(mode, "save") == 0 ? Mode::save
                                                      : Mode::full;
    }
    if (const char* save = std::getenv("TESSOLAR_FAULTS_SAVE")) {
        const std::string both(save);
        const auto line_end = both.find('\n');
        taken.save_into = both.substr(0, line_end);
        if (line_end != std::string::npos) taken.saved_bytes = both.substr(line_end + 1);
    }
    for (const char* name :
         {"TESSOLAR_FAULTS_ROOT", "TESSOLAR_FAULTS_AT", "TESSOLAR_FAULTS_MODE", "TESSOLAR_FAULTS_SAVE", "LD_PRELOAD"}) {
        ::unsetenv(name);
    }
}

template <class F>
F* next(const char* name) {
    return reinterpret_cast<F*>(::dlsym(RTLD_NEXT, name));
}

#define NEXT(name) static auto* const real = next<decltype(::name)>(#name)

bool is_ours(int descriptor) {
    return descriptor >= 0 && descriptor < max_descriptors && ours[descriptor].load();
}

void set_ours(int descriptor, bool value) {
    if (descriptor >= 0 && descriptor < max_descriptors) ours[descriptor] = value;
}

bool is_below_root(int folder, const char* path) {
    const auto& root = settings().root;
    if (root.size() <= 1 || path == nullptr) return false;
    if (path[0] == '/') return std::strncmp(path, root.c_str(), root.size()) == 0;
    if (folder != AT_FDCWD) return is_ours(folder);
    std::array<char, 4096> here{};
    if (::getcwd(here.data(), here.size()) == nullptr) return false;
    return (std::string(here.data()) + "/" + path).starts_with(root);
}

std::array<char, 4200> what_came{};

/// Notes the call that is hit, and tells standard error too, which is all that a killed program leaves.
void tell(const char* call, const char* what, long number) {
    const auto mode = settings().mode;
    const char* outcome = mode == Mode::kill ? "killed" : mode == Mode::save ? "Live saved before it" : "ENOSPC";
    const int length = std::snprintf(what_came.data(), what_came.size(), "call %ld, %s %s: %s", number, call,
                                     what != nullptr ? what : "", outcome);
    if (length <= 0) return;
    std::array<char, 4300> line{};
    const int line_length = std::snprintf(line.data(), line.size(), "faults: %s\n", what_came.data());
    NEXT(write);
    if (line_length > 0) (void)real(STDERR_FILENO, line.data(), static_cast<size_t>(line_length));
}

/// Writes the set in place, as Live saves it, with calls that are not counted.
void save_as_live() {
    const auto& taken = settings();
    NEXT(openat);
    const int descriptor = real(AT_FDCWD, taken.save_into.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor == -1) return;
    static auto* const real_write = next<decltype(::write)>("write");
    static auto* const real_close = next<decltype(::close)>("close");
    (void)real_write(descriptor, taken.saved_bytes.data(), taken.saved_bytes.size());
    (void)real_close(descriptor);
}

/// Counts one call that changes the folder. True when it has to fail, with `errno` set.
bool fails(const char* call, const char* what) {
    if (!armed.load()) return false;
    const long number = ++calls;
    if (number != settings().at) return false;
    hit = true;
    tell(call, what, number);
    if (settings().mode == Mode::kill) ::raise(SIGKILL);
    if (settings().mode == Mode::save) {
        const int kept_errno = errno;
        save_as_live();
        errno = kept_errno;
        return false;
    }
    errno = ENOSPC;
    return true;
}

bool fails_for(const char* call, int folder, const char* path) {
    return is_below_root(folder, path) && fails(call, path);
}

bool fails_on(const char* call, int descriptor) {
    return is_ours(descriptor) && fails(call, "(descriptor)");
}

bool changes(int flags) {
    return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND)) != 0;
}

/// Only these openings pass a mode; O_TMPFILE shares a bit with O_DIRECTORY.
mode_t mode_of(int flags, va_list arguments) {
    const bool has_mode = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
    return has_mode ? static_cast<mode_t>(va_arg(arguments, unsigned)) : 0;
}

/// Opens through the C library, counting an opening that may change a file below the root.
int open_at(int folder, const char* path, int flags, mode_t mode) {
    NEXT(openat);
    const bool below = is_below_root(folder, path);
    if (below && changes(flags) && fails("open", path)) return -1;
    const int descriptor = real(folder, path, flags, mode);
    if (below) set_ours(descriptor, true);
    return descriptor;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void tessolar_faults_arm() {
    armed = true;
}

__attribute__((visibility("default"))) void tessolar_faults_disarm() {
    armed = false;
}

__attribute__((visibility("default"))) long tessolar_faults_calls() {
    return calls.load();
}

__attribute__((visibility("default"))) bool tessolar_faults_hit() {
    return hit.load();
}

__attribute__((visibility("default"))) const char* tessolar_faults_what() {
    return what_came.data();
}

int open(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = mode_of(flags, arguments);
    va_end(arguments);
    return open_at(AT_FDCWD, path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = mode_of(flags, arguments);
    va_end(arguments);
    return open_at(AT_FDCWD, path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = mode_of(flags, arguments);
    va_end(arguments);
    return open_at(folder, path, flags, mode);
}

int openat64(int folder, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = mode_of(flags, arguments);
    va_end(arguments);
    return open_at(folder, path, flags, mode);
}

int __open_2(const char* path, int flags) {
    return open_at(AT_FDCWD, path, flags, 0);
}

int __open64_2(const char* path, int flags) {
    return open_at(AT_FDCWD, path, flags, 0);
}

int creat(const char* path, mode_t mode) {
    return open_at(AT_FDCWD, path, O_WRONLY | O_CREAT | O_TRUNC, mode);
}

int creat64(const char* path, mode_t mode) {
    return open_at(AT_FDCWD, path, O_WRONLY | O_CREAT | O_TRUNC, mode);
}

int close(int descriptor) {
    NEXT(close);
    set_ours(descriptor, false);
    return real(descriptor);
}

ssize_t write(int descriptor, const void* bytes, size_t count) {
    NEXT(write);
    if (fails_on("write", descriptor)) return -1;
    return real(descriptor, bytes, count);
}

ssize_t pwrite(int descriptor, const void* bytes, size_t count, off_t offset) {
    NEXT(pwrite);
    if (fails_on("pwrite", descriptor)) return -1;
    return real(descriptor, bytes, count, offset);
}

ssize_t pwrite64(int descriptor, const void* bytes, size_t count, off64_t offset) {
    NEXT(pwrite64);
    if (fails_on("pwrite", descriptor)) return -1;
    return real(descriptor, bytes, count, offset);
}

ssize_t writev(int descriptor, const struct iovec* pieces, int count) {
    NEXT(writev);
    if (fails_on("writev", descriptor)) return -1;
    return real(descriptor, pieces, count);
}

ssize_t pwritev(int descriptor, const struct iovec* pieces, int count, off_t offset) {
    NEXT(pwritev);
    if (fails_on("pwritev", descriptor)) return -1;
    return real(descriptor, pieces, count, offset);
}

int fsync(int descriptor) {
    NEXT(fsync);
    if (fails_on("fsync", descriptor)) return -1;
    return real(descriptor);
}

int fdatasync(int descriptor) {
    NEXT(fdatasync);
    if (fails_on("fdatasync", descriptor)) return -1;
    return real(descriptor);
}

int ftruncate(int descriptor, off_t length) {
    NEXT(ftruncate);
    if (fails_on("ftruncate", descriptor)) return -1;
    return real(descriptor, length);
}

int fallocate(int descriptor, int mode, off_t offset, off_t length) {
    NEXT(fallocate);
    if (fails_on("fallocate", descriptor)) return -1;
    return real(descriptor, mode, offset, length);
}

int fchmod(int descriptor, mode_t mode) {
    NEXT(fchmod);
    if (fails_on("fchmod", descriptor)) return -1;
    return real(descriptor, mode);
}

int futimens(int descriptor, const struct timespec times[2]) {
    NEXT(futimens);
    if (fails_on("futimens", descriptor)) return -1;
    return real(descriptor, times);
}

ssize_t copy_file_range(int from, off64_t* from_offset, int to, off64_t* to_offset, size_t count, unsigned flags) {
    NEXT(copy_file_range);
    if (fails_on("copy_file_range", to)) return -1;
    return real(from, from_offset, to, to_offset, count, flags);
}

int truncate(const char* path, off_t length) {
    NEXT(truncate);
    if (fails_for("truncate", AT_FDCWD, path)) return -1;
    return real(path, length);
}

int rename(const char* from, const char* to) {
    NEXT(rename);
    if (fails_for("rename", AT_FDCWD, to) || (!is_below_root(AT_FDCWD, to) && fails_for("rename", AT_FDCWD, from))) {
        return -1;
    }
    return real(from, to);
}

int renameat(int from_folder, const char* from, int to_folder, const char* to) {
    NEXT(renameat);
    if (fails_for("renameat", to_folder, to) ||
        (!is_below_root(to_folder, to) && fails_for("renameat", from_folder, from))) {
        return -1;
    }
    return real(from_folder, from, to_folder, to);
}

int renameat2(int from_folder, const char* from, int to_folder, const char* to, unsigned flags) {
    NEXT(renameat2);
    if (fails_for("renameat2", to_folder, to) ||
        (!is_below_root(to_folder, to) && fails_for("renameat2", from_folder, from))) {
        return -1;
    }
    return real(from_folder, from, to_folder, to, flags);
}

int link(const char* from, const char* to) {
    NEXT(link);
    if (fails_for("link", AT_FDCWD, to)) return -1;
    return real(from, to);
}

int symlink(const char* target, const char* path) {
    NEXT(symlink);
    if (fails_for("symlink", AT_FDCWD, path)) return -1;
    return real(target, path);
}

int unlink(const char* path) {
    NEXT(unlink);
    if (fails_for("unlink", AT_FDCWD, path)) return -1;
    return real(path);
}

int unlinkat(int folder, const char* path, int flags) {
    NEXT(unlinkat);
    if (fails_for("unlinkat", folder, path)) return -1;
    return real(folder, path, flags);
}

int mkdir(const char* path, mode_t mode) {
    NEXT(mkdir);
    if (fails_for("mkdir", AT_FDCWD, path)) return -1;
    return real(path, mode);
}

int mkdirat(int folder, const char* path, mode_t mode) {
    NEXT(mkdirat);
    if (fails_for("mkdirat", folder, path)) return -1;
    return real(folder, path, mode);
}

int rmdir(const char* path) {
    NEXT(rmdir);
    if (fails_for("rmdir", AT_FDCWD, path)) return -1;
    return real(path);
}

int chmod(const char* path, mode_t mode) {
    NEXT(chmod);
    if (fails_for("chmod", AT_FDCWD, path)) return -1;
    return real(path, mode);
}

int utimensat(int folder, const char* path, const struct timespec times[2], int flags) {
    NEXT(utimensat);
    if (fails_for("utimensat", folder, path)) return -1;
    return real(folder, path, times, flags);
}

}  // extern "C"
