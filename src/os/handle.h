#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <tuple>
#include <utility>

#include "base/result.h"
#include "os/error.h"

namespace tessolar::os {

/// Owns a file descriptor or a Windows handle. For use inside src/os.
class Handle {
public:
    Handle() = default;
    explicit Handle(std::intptr_t native) : native_(native) {}
    Handle(Handle&& other) noexcept : native_(std::exchange(other.native_, none)) {}
    Handle& operator=(Handle other) noexcept {
        std::swap(native_, other.native_);
        return *this;
    }
    ~Handle() { discard(); }

    explicit operator bool() const { return native_ != none; }
    [[nodiscard]] std::intptr_t native() const { return native_; }

    /// Waits for some bytes and answers how many came: 0 at the end of a file or pipe.
    Result<std::size_t, Error> read(std::span<char> buffer) const;

    /// Writes all of the bytes.
    Result<void, Error> write(std::string_view bytes) const;

    /// The handle is gone afterwards, also when closing fails. Closing twice is harmless.
    Result<void, Error> close();

    /// Closes a handle through which nothing of worth was written.
    void discard() { std::ignore = close(); }

private:
    static constexpr std::intptr_t none = -1;
    std::intptr_t native_ = none;
};

}  // namespace tessolar::os
