#include "os/pipe.h"

#include <array>

namespace tessolar::os {

Result<std::size_t, Error> PipeReader::read(std::span<char> buffer) {
    if (unread_.empty()) return handle_ ? handle_.read(buffer) : std::size_t{0};
    const auto count = unread_.copy(buffer.data(), buffer.size());
    unread_.erase(0, count);
    return count;
}

Result<std::optional<std::string>, Error> PipeReader::read_line() {
    std::string line;
    TRY_ASSIGN(const bool found, read_line_in_pieces([&](std::string_view piece) { line.append(piece); }));
    if (!found) return std::nullopt;
    return line;
}

Result<bool, Error> PipeReader::read_line_in_pieces(const std::function<void(std::string_view)>& take) {
    bool took_some = false;
    while (true) {
        if (const auto end = unread_.find('\n'); end != std::string::npos) {
            take(std::string_view(unread_).substr(0, end));
            unread_.erase(0, end + 1);
            return true;
        }
        if (!unread_.empty()) {
            take(unread_);
            unread_.clear();
            took_some = true;
        }
        TRY_ASSIGN(const bool more, fill());
        if (!more) return took_some;
    }
}

Result<std::string, Error> PipeReader::read_to_end() {
    while (true) {
        TRY_ASSIGN(const bool more, fill());
        if (!more) return std::exchange(unread_, {});
    }
}

Result<bool, Error> PipeReader::fill() {
    if (!handle_) return false;
    std::array<char, std::size_t{32} * 1024> buffer;
    TRY_ASSIGN(const auto count, handle_.read(buffer));
    unread_.append(buffer.data(), count);
    return count > 0;
}

}  // namespace tessolar::os
