#include "os/process.h"

#include <algorithm>

#include "os/windows/spawn.h"

namespace tessolar::os {
namespace {

constexpr UINT exit_code_when_killed = 1;

/// A job whose processes Windows ends when its last handle closes, which it does however we exit.
Result<Handle, Error> create_job() {
    const auto no_job = [](const char* text) { return std::unexpected(Error{Error::Kind::no_job, text}); };
    auto job = owned(CreateJobObjectW(nullptr, nullptr));
    if (!job) return no_job("Could not create a job object.");

    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (SetInformationJobObject(raw(*job), JobObjectExtendedLimitInformation, &limits, sizeof limits) == FALSE) {
        return no_job("Could not set up the job object.");
    }
    return job;
}

class WindowsChild final : public Child {
public:
    WindowsChild(ChildStreams pipes, Handle job, Spawned suspended)
        : Child(std::move(pipes)), job_(std::move(job)), spawned_(std::move(suspended)) {}

    ~WindowsChild() override { kill(); }

    /// The child joins the job before its first instruction, so nothing that it starts can escape.
    Result<void, Error> attach_and_resume() {
        if (AssignProcessToJobObject(raw(job_), raw(spawned_.process)) == FALSE) {
            return std::unexpected(Error{Error::Kind::not_attached, last_error().text});
        }
        return checked(ResumeThread(raw(spawned_.main_thread)) != static_cast<DWORD>(-1));
    }

    [[nodiscard]] std::uint32_t id() const override { return spawned_.id; }

    void kill() override {
        ask_to_end();
        wait();
    }

    void ask_to_end() override {
        TerminateJobObject(raw(job_), exit_code_when_killed);
        if (!wait_for({})) TerminateProcess(raw(spawned_.process), exit_code_when_killed);  // It may not have joined.
    }

    int wait() override {
        WaitForSingleObject(raw(spawned_.process), INFINITE);
        return exit_code();
    }

    std::optional<int> wait_for(std::chrono::milliseconds limit) override {
        const auto milliseconds = static_cast<DWORD>(std::clamp<std::int64_t>(limit.count(), 0, INFINITE - 1));
        if (WaitForSingleObject(raw(spawned_.process), milliseconds) != WAIT_OBJECT_0) return std::nullopt;
        return exit_code();
    }

private:
    [[nodiscard]] int exit_code() const {
        DWORD code = exit_code_when_killed;
        GetExitCodeProcess(raw(spawned_.process), &code);
        return static_cast<int>(code);
    }

    Handle job_;
    Spawned spawned_;
};

}  // namespace

Result<Pipe, Error> open_pipe() {
    constexpr DWORD buffer_size = 64 * 1024;
    HANDLE reading = nullptr;
    HANDLE writing = nullptr;
    TRY(checked(CreatePipe(&reading, &writing, nullptr, buffer_size)));
    return Pipe{.reading = adopt(reading), .writing = adopt(writing)};
}

Result<Handle, Error> open_null_device() {
    return open_handle("NUL", GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING, 0);
}

Result<Handle, Error> duplicate_our_stream(std::size_t index) {
    constexpr std::array streams{STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    HANDLE ours = GetStdHandle(streams[index]);
    if (ours == INVALID_HANDLE_VALUE) return std::unexpected(last_error());
    HANDLE copy = nullptr;
    HANDLE we = GetCurrentProcess();
    TRY(checked(DuplicateHandle(we, ours, we, &copy, 0, FALSE, DUPLICATE_SAME_ACCESS)));
    return adopt(copy);
}

Result<std::unique_ptr<Child>, Error> Child::start(const Command& command) {
    TRY_ASSIGN(auto job, create_job());
    TRY_ASSIGN(auto ends, open_streams(command));
    TRY_ASSIGN(auto suspended, spawn(command, ends.theirs, CREATE_NO_WINDOW | CREATE_SUSPENDED));
    auto child = std::make_unique<WindowsChild>(std::move(ends.ours), std::move(job), std::move(suspended));
    TRY(child->attach_and_resume());
    return child;
}

Result<void, Error> start_detached(const Command& command) {
    constexpr DWORD flags = DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP;
    TRY_ASSIGN(const auto ends, open_streams(Command{}));
    // Whoever started us may have put us into a job, and may or may not let anything leave it.
    if (spawn(command, ends.theirs, flags | CREATE_BREAKAWAY_FROM_JOB)) return {};
    TRY(spawn(command, ends.theirs, flags));
    return {};
}

bool is_running(std::uint32_t process) {
    const auto handle = owned(OpenProcess(SYNCHRONIZE, FALSE, process));
    return handle && WaitForSingleObject(raw(*handle), 0) == WAIT_TIMEOUT;
}

}  // namespace tessolar::os
