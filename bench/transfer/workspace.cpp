/*
 * Gives the measurements their files, tools and scratch folder. Samples are written from random
 * blocks and hashed on the way, programs run as child processes, and the files of a finished run
 * are checked, emptied and moved aside. Failures travel up as results until `in_workspace` turns
 * them into an exit code.
 */
#include "transfer/workspace.h"

#include <cstdlib>
#include <utility>

#include "base/diagnostics.h"
#include "base/random.h"
#include "base/sha256.h"
#include "os/atomic_write.h"
#include "os/file.h"
#include "os/file_system.h"
#include "os/process.h"
#include "os/system_folders.h"
#include "os/temporary.h"

namespace tessolar::bench {
namespace {

/// Writes `size` bytes by repeating `block`, so that a large file needs no more memory than a small one.
Result<collab::UploadFile> repeat_block(const Path& path, std::string_view block, std::uint64_t size) {
    TRY(os::ensure_parent_folder(path));
    TRY_ASSIGN(auto writer, plainly(os::FileWriter::create(path)));
    Sha256 digest;
    // With a block of 1 MiB, 2.5 MiB go out as 1, 1 and 0.5 MiB, as `substr` cuts the last piece.
    // `block` may be empty only when `size` is 0; otherwise the loop would not advance.
    for (std::uint64_t written = 0; written < size; written += block.size()) {
        const auto piece = block.substr(0, size - written);
        digest.add(piece);
        TRY(plainly(writer.write(piece)));
    }
    // Closed explicitly, so that a failure to close is reported.
    TRY(plainly(writer.close()));
    return collab::UploadFile{.path = path, .sha256 = digest.finish(), .size = size};
}

}  // namespace

Result<collab::UploadFile> make_sample(const Path& path, std::uint64_t size) {
    // The random block is at most 1 MiB, and a larger file repeats it, which is enough to make
    // files differ.
    return repeat_block(path, random_bytes(std::min(size, mib)), size);
}

int in_workspace(const std::function<Result<int>(const Path& folder)>& measure_in) {
    // Held until the return, so that the folder outlasts the whole of `measure_in`.
    const auto folder = os::Temporary::folder(os::system_folders().temporary / ("tessolar-bench-" + random_id()));
    const auto exit_code = measure_in(folder.path());
    if (!exit_code) diagnose("The figure could not be prepared: {}", exit_code.error());
    return exit_code.value_or(EXIT_FAILURE);
}

Result<std::vector<collab::UploadFile>> make_samples(const Path& folder, std::size_t count, std::uint64_t size) {
    std::vector<collab::UploadFile> files;
    for (std::size_t number = 0; number < count; ++number) {
        const auto path = folder / formatted("Samples/Session-{}/Take-{}.wav", number / 100, number);
        TRY_ASSIGN(files.emplace_back(), make_sample(path, size));
    }
    // Flushes the samples, so that writing them back does not overlap what is measured next.
    TRY(run_tool("sync"));
    return files;
}

Result<std::string> run_tool(std::string_view name, std::vector<std::string> arguments) {
    TRY_ASSIGN(auto run, plainly(os::run({.program = Path("/usr/bin") / name, .arguments = std::move(arguments)})));
    if (run.exit_code != 0) return fail("{} exited with {}: {}", name, run.exit_code, run.errors);
    return std::move(run.output);
}

Result<> hash_with_openssl(const std::vector<collab::UploadFile>& files) {
    std::vector<std::string> arguments{"dgst", "-sha256"};
    for (const auto& file : files) arguments.push_back(to_text(file.path));
    TRY_ASSIGN(const auto digests, run_tool("openssl", std::move(arguments)));
    // Looks for the last file's hash alone, so `files` must not be empty.
    if (!digests.contains(files.back().sha256)) return fail("openssl found another hash");
    return {};
}

Result<> check_and_empty(const Path& file, std::uint64_t size) {
    // Compares the size, not the contents.
    const auto info = os::file_info(file);
    if (!info || info->size != size) return fail("{} did not arrive", file);
    return plainly(os::write_file(file, ""));
}

Result<> set_aside(const Path& folder) {
    // The random suffix keeps the folders of earlier runs apart.
    TRY(plainly(os::rename_path(folder, os::with_suffix(folder, random_id()))));
    TRY(run_tool("sync"));
    return {};
}

}  // namespace tessolar::bench
