// The test program's own stand-ins in front of the C library's calls that change files. They pass every call on, and
// show those of a thread that watches to its `WatchedCalls` first. Defined in the program, they come before the C
// library's for the program and for the libraries that it loads.

#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif

#include "os/watch/calls_on_this_thread.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <utility>

namespace tessolar::test {
namespace {

// The innermost watch of this thread, or null. Being thread-local is what keeps the calls of other
// threads out of it.
thread_local WatchedCalls* watching = nullptr;

template <class F>
F* next(const char* name) {
    return reinterpret_cast<F*>(::dlsym(RTLD_NEXT, name));
}

#define NEXT(name) static auto* const real = tessolar::test::next<decltype(::name)>(#name)

// Plain reading has no bit of its own, so an opening with O_RDONLY alone does not count as a
// change.
bool changes(int flags) {
    return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND)) != 0;
}

/// Only these openings pass a mode; O_TMPFILE shares a bit with O_DIRECTORY.
mode_t mode_of(int flags, va_list arguments) {
    // O_TMPFILE is compared whole: with a mere bit test, O_DIRECTORY alone would make va_arg read
    // an argument that nobody passed.
    const bool has_mode = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
    return has_mode ? static_cast<mode_t>(va_arg(arguments, unsigned)) : 0;
}

/// Keeps `errno` as the call left it, whatever the watcher did in between.
template <class Call>
auto keeping_errno(Call call) {
    const int kept = errno;
    call();
    errno = kept;
}

void show(const char* name, const char* path, const char* other = nullptr) {
    if (watching != nullptr) keeping_errno([&] { watching->show(name, path, other); });
}

void show_on(const char* name, int descriptor) {
    if (watching != nullptr) keeping_errno([&] { watching->show_on(name, descriptor); });
}

int open_at(int folder, const char* path, int flags, mode_t mode) {
    NEXT(openat);
    // A relative path below a folder descriptor is left out, as the text alone does not tell where
    // it leads.
    const bool counted = watching != nullptr && changes(flags) && (folder == AT_FDCWD || path[0] == '/');
    if (counted) show("open", path);
    const int descriptor = real(folder, path, flags, mode);
    if (counted && descriptor != -1) keeping_errno([&] { watching->note_opened(path, descriptor); });
    return descriptor;
}

}  // namespace

// Puts this watch in front of the thread's current one and remembers that one. Watches may nest,
// but only the innermost is shown calls, and they have to end in reverse order on the thread that
// made them.
WatchedCalls::WatchedCalls(const Path& root, Before before)
    : root_(root.string() + "/"), before_(std::move(before)), outer_(std::exchange(watching, this)) {}

WatchedCalls::~WatchedCalls() {
    watching = outer_;
}

void WatchedCalls::show(const char* name, const char* path, const char* other) {
    // One path below the root is enough, so moves into it and out of it both count. Without the
    // first check, a callback that changes files there would be called again for its own changes.
    if (within_before_ || !(is_below_root(path) || is_below_root(other))) return;
    const FileCall call{
        .number = ++calls_, .name = name, .path = path != nullptr ? path : "", .other = other != nullptr ? other : ""};
    within_before_ = true;
    before_(call);
    within_before_ = false;
}

void WatchedCalls::show_on(const char* name, int descriptor) {
    // Only descriptors that note_opened recorded count, so writing to standard output, for
    // example, is not shown.
    if (within_before_ || std::ranges::find(ours_, descriptor) == ours_.end()) return;
    const FileCall call{.number = ++calls_, .name = name};
    within_before_ = true;
    before_(call);
    within_before_ = false;
}

void WatchedCalls::note_opened(const char* path, int descriptor) {
    // A descriptor that the callback opens is not recorded, which keeps its writes hidden too.
    if (!within_before_ && is_below_root(path)) ours_.push_back(descriptor);
}

void WatchedCalls::note_closed(int descriptor) {
    // The system hands out closed numbers again. If this one stayed, writes to an unrelated file
    // could be shown later.
    std::erase(ours_, descriptor);
}

bool WatchedCalls::is_below_root(const char* path) const {
    // Compares text and resolves nothing. With the root "/tmp/a/", "/tmp/a/x" is below it, while
    // "/tmp/ab/x" and "/tmp/a" itself are not.
    return path != nullptr && std::strncmp(path, root_.c_str(), root_.size()) == 0;
}

}  // namespace tessolar::test

using tessolar::test::open_at;
using tessolar::test::show;
using tessolar::test::show_on;
using tessolar::test::watching;

extern "C" {

int open(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    // The optional argument has to be fetched here, because only the variadic function itself can
    // start the list.
    const mode_t mode = tessolar::test::mode_of(flags, arguments);
    va_end(arguments);
    return open_at(AT_FDCWD, path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = tessolar::test::mode_of(flags, arguments);
    va_end(arguments);
    return open_at(AT_FDCWD, path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = tessolar::test::mode_of(flags, arguments);
    va_end(arguments);
    return open_at(folder, path, flags, mode);
}

int openat64(int folder, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = tessolar::test::mode_of(flags, arguments);
    va_end(arguments);
    return open_at(folder, path, flags, mode);
}

int __open_2(const char* path, int flags) {
    return open_at(AT_FDCWD, path, flags, 0);
}

int __open64_2(const char* path, int flags) {
    return open_at(AT_FDCWD, path, flags, 0);
}

int close(int descriptor) {
    NEXT(close);
    // Closing is not shown; it only ends the tracking of the descriptor.
    if (watching != nullptr) watching->note_closed(descriptor);
    return real(descriptor);
}

ssize_t write(int descriptor, const void* bytes, size_t count) {
    NEXT(write);
    show_on("write", descriptor);
    return real(descriptor, bytes, count);
}

int fsync(int descriptor) {
    NEXT(fsync);
    show_on("fsync", descriptor);
    return real(descriptor);
}

int ftruncate(int descriptor, off_t length) {
    NEXT(ftruncate);
    show_on("ftruncate", descriptor);
    return real(descriptor, length);
}

ssize_t copy_file_range(int from, off64_t* from_offset, int to, off64_t* to_offset, size_t count, unsigned flags) {
    NEXT(copy_file_range);
    // The source is only read, so the target alone decides whether the call is shown.
    show_on("copy_file_range", to);
    return real(from, from_offset, to, to_offset, count, flags);
}

int rename(const char* from, const char* to) {
    NEXT(rename);
    // The new name goes first, so a watcher finds it in call.path: renaming "Song.tmp" to
    // "Song.als" gives path "Song.als" and other "Song.tmp". The other renames and link keep this
    // order.
    show("rename", to, from);
    return real(from, to);
}

int renameat(int from_folder, const char* from, int to_folder, const char* to) {
    NEXT(renameat);
    show("renameat", to, from);
    return real(from_folder, from, to_folder, to);
}

int renameat2(int from_folder, const char* from, int to_folder, const char* to, unsigned flags) {
    NEXT(renameat2);
    show("renameat2", to, from);
    return real(from_folder, from, to_folder, to, flags);
}

int link(const char* from, const char* to) {
    NEXT(link);
    show("link", to, from);
    return real(from, to);
}

int unlink(const char* path) {
    NEXT(unlink);
    show("unlink", path);
    return real(path);
}

int unlinkat(int folder, const char* path, int flags) {
    NEXT(unlinkat);
    show("unlinkat", path);
    return real(folder, path, flags);
}

int mkdir(const char* path, mode_t mode) {
    NEXT(mkdir);
    show("mkdir", path);
    return real(path, mode);
}

int rmdir(const char* path) {
    NEXT(rmdir);
    show("rmdir", path);
    return real(path);
}

}  // extern "C"
