#include "os/process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <csignal>
#include <future>
#include <mutex>
#include <thread>

#include "base/format.h"
#include "os/file.h"
#include "os/linux/posix.h"
#include "os/linux/spawn.h"

namespace tessolar::os {
namespace {

/// Waits for the child to end without reaping it, so that its id cannot yet go to another process.
int await_exit_code(pid_t child) {
    constexpr int killed_by_signal = 128;
    siginfo_t end{};
    uninterrupted([&] { return ::waitid(P_PID, static_cast<id_t>(child), &end, WEXITED | WNOWAIT); });
    return end.si_code == CLD_EXITED ? end.si_status : killed_by_signal + end.si_status;
}

/// The parent-death signal follows the thread that forked, so each child has a keeper thread that starts it and
/// stays until it has ended.
class LinuxChild final : public Child {
public:
    explicit LinuxChild(ChildStreams pipes) : Child(std::move(pipes)) {}

    ~LinuxChild() override { send(SIGKILL); }

    Result<void, Error> launch(const Command& command, const ChildStreams& streams) {
        std::promise<Result<void, Error>> started;
        auto outcome = started.get_future();
        keeper_ = std::jthread([&, started = std::move(started)]() mutable {
            const auto child = spawn_bound(command, streams);
            if (!child) return started.set_value(std::unexpected(child.error()));
            id_ = *child;
            started.set_value({});
            keep();
        });
        return outcome.get();
    }

    [[nodiscard]] std::uint32_t id() const override { return static_cast<std::uint32_t>(id_); }

    void kill() override {
        send(SIGKILL);
        wait();
    }

    void ask_to_end() override { send(SIGTERM); }

    int wait() override {
        std::unique_lock lock(mutex_);
        while (!exit_code_) ended_.wait(lock);
        return *exit_code_;
    }

    std::optional<int> wait_for(std::chrono::milliseconds limit) override {
        std::unique_lock lock(mutex_);
        ended_.wait_for(lock, limit, [this] { return exit_code_.has_value(); });
        return exit_code_;
    }

private:
    void keep() {
        const int exit_code = await_exit_code(id_);
        const std::scoped_lock lock(mutex_);
        ::killpg(id_, SIGKILL);
        reap(id_);
        exit_code_ = exit_code;
        ended_.notify_all();
    }

    /// The lock keeps the child from being reaped, and its id from being given away, under our hands.
    void send(int signal) {
        const std::scoped_lock lock(mutex_);
        if (id_ != 0 && !exit_code_) ::kill(id_, signal);
    }

    pid_t id_ = 0;
    std::mutex mutex_;
    std::condition_variable ended_;
    std::optional<int> exit_code_;
    std::jthread keeper_;  // Last, so that it is joined before anything that it uses goes.
};

}  // namespace

Result<Pipe, Error> open_pipe() {
    std::array<int, 2> ends{};
    TRY(checked(::pipe2(ends.data(), O_CLOEXEC)));
    return Pipe{.reading = Handle(ends[0]), .writing = Handle(ends[1])};
}

Result<Handle, Error> open_null_device() {
    return owned(::open("/dev/null", O_RDWR | O_CLOEXEC));
}

Result<Handle, Error> duplicate_our_stream(std::size_t index) {
    return owned(::fcntl(static_cast<int>(index), F_DUPFD_CLOEXEC, 0));
}

Result<std::unique_ptr<Child>, Error> Child::start(const Command& command) {
    TRY_ASSIGN(auto ends, open_streams(command));
    auto child = std::make_unique<LinuxChild>(std::move(ends.ours));
    TRY(child->launch(command, ends.theirs));
    return child;
}

Result<void, Error> start_detached(const Command& command) {
    TRY_ASSIGN(const auto ends, open_streams(Command{}));
    return spawn_detached(command, ends.theirs);
}

bool is_running(std::uint32_t process) {
    // The state follows the program's name, which stands in parentheses and may hold some itself.
    const auto status = read_file(formatted("/proc/{}/stat", process)).value_or("");
    const auto name_end = status.rfind(") ");
    if (name_end == std::string::npos) return false;
    const char state = status[name_end + 2];
    return state != 'Z' && state != 'X';
}

}  // namespace tessolar::os
