#include "os/replace.h"

#include "os/file.h"
#include "os/file_system.h"
#include "os/temporary.h"

namespace tessolar::os {
namespace {

/// A copy has its source's size and time. After a failure that left the target's old file under the staged name, it
/// has not, and must not be cleared away.
bool holds_the_copy(const Path& copy, const Path& source) {
    const auto copied = file_info(copy);
    const auto original = file_info(source);
    return copied && original && copied->size == original->size && copied->modified == original->modified;
}

}  // namespace

Result<bool, Error> replace_keeping(const Path& replacement, const Path& target, const Path& kept) {
    auto staged = Temporary::file(temporary_beside(target, ".tmp"));
    TRY(os::copy_file(replacement, staged.path()));
    auto replaced = move_in_keeping(staged.path(), target, kept);
    if (replaced || !holds_the_copy(staged.path(), replacement)) staged.keep();
    if (replaced) remove_leftovers(target.parent_path());
    return replaced;
}

}  // namespace tessolar::os
