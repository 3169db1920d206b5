#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessolar::sandbox {

struct DriveEntry {
    /// Null for a folder.
    std::shared_ptr<const std::string> bytes;
    /// In seconds since 1970.
    std::int64_t modified = 0;
};

struct DriveLimits {
    std::uint64_t storage = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t one_file = std::numeric_limits<std::uint64_t>::max();
};

/// One account's drive, in memory. It starts with an empty Inbox. A path is like "Inbox/take.wav", and "" is the top.
/// What cannot be done throws a `Refusal`. May be used from any thread.
class DriveStore {
public:
    using Entries = std::map<std::string, DriveEntry, std::less<>>;

    /// The entry itself and, when asked, those directly in it.
    [[nodiscard]] Entries list(const std::string& path, bool with_children) const;
    [[nodiscard]] std::optional<std::string> read(std::string_view path) const;

    void write(const std::string& path, std::string bytes, std::optional<std::int64_t> modified = {});
    void make_folder(const std::string& path);
    void remove(const std::string& path);
    /// Replaces whatever is at `to`.
    void move(const std::string& from, const std::string& to);

    void set_limits(DriveLimits limits);

    /// The change feed's answer to a cursor, which is empty in the first question.
    [[nodiscard]] std::string changes_since(std::string_view cursor) const;

private:
    void check_room_for(std::string_view path, std::size_t size) const;
    void check_parent_of(std::string_view path) const;
    void add(const std::string& path, DriveEntry entry);
    Entries take_tree(const std::string& path);

    mutable std::mutex mutex_;
    Entries entries_{{"", {}}, {"Inbox", {}}};
    std::vector<std::string> changed_folders_;
    DriveLimits limits_;
};

}  // namespace tessolar::sandbox
