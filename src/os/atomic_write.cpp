#include "os/atomic_write.h"

#include <vector>

#include "os/file.h"
#include "os/file_system.h"
#include "os/temporary.h"

namespace tessolar::os {
namespace {

Path folder_of(const Path& file) {
    return file.has_parent_path() ? file.parent_path() : Path(".");
}

/// The folder itself and those above it, as far as they do not exist.
std::vector<Path> missing_folders(Path folder) {
    std::vector<Path> missing;
    for (; folder.has_relative_path() && !is_folder(folder); folder = folder.parent_path()) missing.push_back(folder);
    return missing;
}

Result<void, Error> create_flushed_folders(const Path& folder) {
    const auto missing = missing_folders(folder);
    TRY(create_folders(folder));
    for (const auto& created : missing) TRY(flush_folder(folder_of(created)));
    return {};
}

Temporary temporary_for(const Path& target) {
    return Temporary::file(temporary_beside(target, ".tmp"));
}

/// Once the new content is in place, what cut-off writes left beside it goes, as it would were it ours.
Result<void, Error> commit(Temporary& finished, const Path& target) {
    TRY(commit_file(finished.path(), target));
    finished.keep();
    remove_leftovers(folder_of(target));
    return {};
}

Result<void> as_write_of(const Path& target, const Result<void, Error>& outcome) {
    if (!outcome) return fail("Could not write {}: {}", target, outcome.error().text);
    return {};
}

/// Copies to the temporary file. A source that has that very name is refused, and must not be cleaned away.
Result<void, Error> copy_to(Temporary& temporary, const Path& source) {
    auto copied = os::copy_file(source, temporary.path());
    if (!copied && is_same_file(source, temporary.path())) temporary.keep();
    return copied;
}

Result<void, Error> copy_into_place(const Path& source, const Path& target) {
    auto temporary = temporary_for(target);
    TRY(copy_to(temporary, source));
    return commit(temporary, target);
}

}  // namespace

Result<void> write_json_atomic(const Path& target, std::string_view bytes) {
    return write_atomic_in_pieces(target, [&](const PutPiece& put) -> Result<void> {
        put(bytes);
        return {};
    });
}

Result<void> write_atomic_in_pieces(const Path& target, const FillFile& fill) {
    TRY(ensure_parent_folder(target));
    auto temporary = temporary_for(target);
    auto writer = FileWriter::create(temporary.path());
    if (!writer) return as_write_of(target, std::unexpected(writer.error()));

    TRY(writer->write_pieces(fill, target));
    TRY(as_write_of(target, writer->finish()));
    return as_write_of(target, commit(temporary, target));
}

Result<void> write_file_atomic(const Path& source, const Path& target) {
    TRY(ensure_parent_folder(target));
    auto temporary = temporary_for(target);
    const auto copied = copy_to(temporary, source);
    if (!copied) return fail("Could not copy {}: {}", source, copied.error().text);
    return as_write_of(target, commit(temporary, target));
}

Result<void> copy_file_keep(const Path& source, const Path& target) {
    TRY(ensure_parent_folder(target));
    const auto kept = copy_into_place(source, target);
    if (!kept) return fail("Could not keep a copy of {}: {}", source, kept.error().text);
    return {};
}

Result<void> ensure_folder(const Path& folder) {
    const auto created = create_flushed_folders(folder);
    if (!created) return fail("Could not create {}: {}", folder, created.error().text);
    return {};
}

Result<void> ensure_parent_folder(const Path& file) {
    return ensure_folder(folder_of(file));
}

Result<void, Error> commit_file(const Path& finished, const Path& target) {
    TRY(rename_path(finished, target));
    return flush_folder(folder_of(target));
}

}  // namespace tessolar::os
