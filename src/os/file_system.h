#pragma once

// Names, folders and metadata. Use these in place of the operations of <filesystem>, which throw, lose the
// sub-second part of times under MinGW and know neither junctions nor long paths.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/path.h"
#include "base/result.h"
#include "os/error.h"

namespace tessolar::os {

enum class FileKind {
    file,
    folder,
    link,   ///< A symbolic link or a junction. A cloud placeholder is the file or folder that it stands for.
    other,  ///< A device, a socket or a pipe.
};

struct FileInfo {
    FileKind kind = FileKind::other;
    std::uint64_t size = 0;
    std::chrono::system_clock::time_point modified;  ///< At the file system's full resolution.
    bool hidden = false;                             ///< On Linux: the name begins with a full stop.
    bool read_only = false;

    /// The modification time since 1970; an earlier one counts as 0.
    [[nodiscard]] std::uint64_t modified_ns() const;
    [[nodiscard]] std::uint64_t modified_ms() const { return modified_ns() / 1'000'000; }
};

struct FolderEntry {
    std::string name;  ///< As text, with anything that is not valid Unicode replaced.
    Path path;
    FileKind kind = FileKind::other;  ///< Of the entry itself: links are not followed.
};

/// Describes what the path leads to, through any link.
Result<FileInfo, Error> file_info(const Path& path);

/// Describes what has this name, which may be a link.
Result<FileInfo, Error> link_info(const Path& path);

/// Whether anything has this name, even a link that leads nowhere. Like the four below, it answers false when the
/// path cannot be looked at; before overwriting on the strength of that, ask `link_info` for the reason.
/// (Always write `os::exists`, or the compiler also finds the one of <filesystem>.)
[[nodiscard]] bool exists(const Path& path);

/// These two follow links.
[[nodiscard]] bool is_file(const Path& path);
[[nodiscard]] bool is_folder(const Path& path);

/// These two are false for a link or a junction.
[[nodiscard]] bool is_plain_file(const Path& path);
[[nodiscard]] bool is_plain_folder(const Path& path);

/// Whether both paths lead to one existing file, however they are spelled.
[[nodiscard]] bool is_same_file(const Path& one, const Path& other);

/// The absolute path of an existing file or folder, with every link resolved.
Result<Path, Error> real_path(const Path& path);

/// Hands on each entry of a folder as it is read, in no particular order, so that a folder of any size costs one entry.
/// Entries made or removed meanwhile may be missed or seen.
Result<void, Error> for_each_in_folder(const Path& folder, const std::function<void(FolderEntry)>& look);

/// The entries of a folder, sorted by name.
Result<std::vector<FolderEntry>, Error> list_folder(const Path& folder);

/// Creates one new folder. Fails with `Kind::exists` when the name is taken, so it can be used to claim a name.
Result<void, Error> create_folder(const Path& folder);

/// Creates a folder and every missing one above it. An existing folder is fine.
Result<void, Error> create_folders(const Path& folder);

/// Creates a link to an absolute folder: a junction on Windows, which needs no privilege.
Result<void, Error> create_folder_link(const Path& link, const Path& folder);

/// Moves a file or folder within one file system in a single step, replacing a file at the target even while it is
/// being read. On Windows it keeps trying for a moment while another program holds either.
Result<void, Error> rename_path(const Path& source, const Path& target);

/// Returns when the folder's list of names is on the disk, so that a rename into it survives a power cut.
Result<void, Error> flush_folder(const Path& folder);

/// Removes a file, also a read-only one, or a link itself. Fails with `Kind::missing` when there is none.
Result<void, Error> remove_file(const Path& path);

Result<void, Error> remove_empty_folder(const Path& folder);

/// Removes a file, or a folder with all that it holds, never following a link. Nothing there is fine.
/// After a failure it removes what else it can and answers the first one.
Result<void, Error> remove_tree(const Path& path);

/// The same, asking `go_on` before each entry of a folder. Once that answers false, what is left stays where it is.
/// Answers whether all is gone.
Result<bool, Error> remove_tree_while(const Path& path, const std::function<bool()>& go_on);

Result<void, Error> set_modified(const Path& path, std::chrono::system_clock::time_point time);

/// Adds the hidden attribute. Linux has none, so nothing changes there.
Result<void, Error> set_hidden(const Path& path);

/// Makes a file read-only. On a folder the attribute forbids nothing and tells the Windows shell to honour the
/// folder's Desktop.ini, so on Linux a folder is left as it is.
Result<void, Error> set_read_only(const Path& path);

}  // namespace tessolar::os
