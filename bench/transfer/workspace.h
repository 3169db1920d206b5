#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/result.h"
#include "collab/transfer/upload.h"
#include "support/figure.h"

namespace tessolar::bench {

inline constexpr std::uint64_t kib = 1024;
inline constexpr std::uint64_t mib = 1024 * kib;

/// Builds a figure in a new folder, measures it, and removes the folder. Answers the program's exit code.
int in_workspace(const std::function<Result<int>(const Path& folder)>& measure_in);

/// Makes a file of `size` bytes that differs from every other, and answers what its uploader sends.
Result<collab::UploadFile> make_sample(const Path& path, std::uint64_t size);

/// Makes `count` files that all differ, a hundred to a sub-folder of `folder`.
Result<std::vector<collab::UploadFile>> make_samples(const Path& folder, std::size_t count, std::uint64_t size);

/// Runs a program of /usr/bin to its end and answers its output.
Result<std::string> run_tool(std::string_view name, std::vector<std::string> arguments = {});

/// Hashes the files with the openssl program, and compares.
Result<> hash_with_openssl(const std::vector<collab::UploadFile>& files);

/// Fails unless a run left the file with this size. Then empties it, to give the space back.
Result<> check_and_empty(const Path& file, std::uint64_t size);

/// Moves a run's folder out of the next run's way, and lets the disk catch up. It is not removed, because some file
/// systems are slow to create files for a while after many were deleted.
Result<> set_aside(const Path& folder);

/// A system failure as a text.
template <class T>
Result<T> plainly(Result<T, os::Error> result) {
    if (!result) return fail(result.error().text);
    if constexpr (std::is_void_v<T>) {
        return {};
    } else {
        return *std::move(result);
    }
}

}  // namespace tessolar::bench
