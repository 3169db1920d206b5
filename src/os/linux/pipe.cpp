#include "os/pipe.h"

#include <pthread.h>

#include <csignal>
#include <ctime>

#include "os/linux/posix.h"

namespace tessolar::os {

// Writing to a pipe without a reader raises SIGPIPE, which would end us. The signal is held back on this thread only,
// so that nothing depends on what the rest of the process does about it.
Result<void, Error> PipeWriter::write(std::string_view bytes) {
    sigset_t broken_pipe;
    sigset_t previous;
    sigemptyset(&broken_pipe);
    sigaddset(&broken_pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &broken_pipe, &previous);

    auto written = handle_.write(bytes);

    constexpr timespec at_once{};
    if (!written) uninterrupted([&] { return sigtimedwait(&broken_pipe, nullptr, &at_once); });
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return written;
}

}  // namespace tessolar::os
