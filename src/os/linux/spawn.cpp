#include "os/linux/spawn.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "os/linux/posix.h"

namespace tessolar::os {
namespace {

/// Texts with the null-ended array of pointers to them that `execve` takes.
class TextArray {
public:
    explicit TextArray(std::vector<std::string> texts) : texts_(std::move(texts)) {
        for (auto& text : texts_) pointers_.push_back(text.data());
        pointers_.push_back(nullptr);
    }
    TextArray(const TextArray&) = delete;
    TextArray& operator=(const TextArray&) = delete;

    [[nodiscard]] char* const* data() const { return pointers_.data(); }

private:
    std::vector<std::string> texts_;
    std::vector<char*> pointers_;
};

std::vector<std::string> argument_texts(const Command& command) {
    std::vector<std::string> texts{command.program.native()};
    texts.insert(texts.end(), command.arguments.begin(), command.arguments.end());
    return texts;
}

std::vector<std::string> environment_texts(const Command& command) {
    std::vector<std::string> texts;
    for (const auto& variable : child_environment(command)) texts.push_back(variable.name + '=' + variable.value);
    return texts;
}

// The functions from here to `spawn` run between fork and exec. Another thread may have held any lock at the fork,
// so they make system calls only and allocate nothing. Each answers false with `errno` set.

/// Ignored and blocked signals would survive the exec.
bool reset_signals() {
    struct sigaction standard{};
    standard.sa_handler = SIG_DFL;
    for (int number = 1; number < NSIG; ++number) ::sigaction(number, &standard, nullptr);
    sigset_t none;
    sigemptyset(&none);
    return ::sigprocmask(SIG_SETMASK, &none, nullptr) == 0;
}

bool connect_streams(const ChildStreams& streams) {
    // Were we started without standard streams, one of these would itself be 0, 1 or 2; so they are moved up first.
    std::array<int, 3> moved{};
    for (std::size_t index = 0; index < moved.size(); ++index) {
        moved[index] = ::fcntl(descriptor(streams[index]), F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    }
    return ::dup2(moved[0], STDIN_FILENO) != -1 && ::dup2(moved[1], STDOUT_FILENO) != -1 &&
           ::dup2(moved[2], STDERR_FILENO) != -1;
}

/// Libraries open sockets without O_CLOEXEC, so every descriptor is marked.
bool withhold_other_descriptors() {
    if (::close_range(STDERR_FILENO + 1, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return true;
    const int limit = ::getdtablesize();  // A kernel before 5.11.
    for (int number = STDERR_FILENO + 1; number < limit; ++number) ::fcntl(number, F_SETFD, FD_CLOEXEC);
    return true;
}

bool bind_to(pid_t parent, int death_signal) {
    if (::setpgid(0, 0) == -1 || ::prctl(PR_SET_PDEATHSIG, death_signal) == -1) return false;
    if (::getppid() != parent) ::_exit(1);  // It died before the signal was asked for.
    return true;
}

/// Carries on in a grandchild, which init adopts and reaps.
bool detach() {
    if (::setsid() == -1) return false;
    const pid_t grandchild = ::fork();
    if (grandchild > 0) ::_exit(0);
    return grandchild == 0;
}

/// Forks, lets `settle` choose the child's place among the processes, and replaces the child by the program.
/// The child reports a failure through a pipe that the exec closes, so silence means that the program runs.
Result<pid_t, Error> spawn(const Command& command, const ChildStreams& streams, auto settle) {
    TRY(check_command(command));
    const TextArray arguments(argument_texts(command));
    const TextArray environment(environment_texts(command));
    TRY_ASSIGN(auto report, open_pipe());

    const pid_t child = ::fork();
    TRY(checked(child));
    if (child == 0) {
        if (reset_signals() && settle() && connect_streams(streams) && withhold_other_descriptors()) {
            ::execve(command.program.c_str(), arguments.data(), environment.data());
        }
        const int code = errno;
        [[maybe_unused]] const auto sent = ::write(descriptor(report.writing), &code, sizeof code);
        ::_exit(1);
    }

    report.writing.discard();
    int code = 0;
    if (uninterrupted([&] { return ::read(descriptor(report.reading), &code, sizeof code); }) <= 0) return child;
    reap(child);
    return std::unexpected(error_from_code(code));
}

}  // namespace

Result<pid_t, Error> spawn_bound(const Command& command, const ChildStreams& streams) {
    const int death_signal = command.cleans_up ? SIGTERM : SIGKILL;
    return spawn(command, streams, [parent = ::getpid(), death_signal] { return bind_to(parent, death_signal); });
}

Result<void, Error> spawn_detached(const Command& command, const ChildStreams& streams) {
    TRY_ASSIGN(const pid_t go_between, spawn(command, streams, detach));
    reap(go_between);
    return {};
}

void reap(pid_t child) {
    uninterrupted([&] { return ::waitpid(child, nullptr, 0); });
}

}  // namespace tessolar::os
