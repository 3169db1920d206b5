#include "settings/support/unreadable_file.h"

#include "os/temporary.h"

namespace tessolar::test {

// Permissions do not bind root, so a link to itself stands in for the file: it cannot be opened, and can be replaced.
std::shared_ptr<void> make_unreadable(const Path& file) {
    const auto aside = os::with_suffix(file, ".aside");
    std::filesystem::rename(file, aside);
    std::filesystem::create_symlink(file, file);
    return {nullptr, [file, aside](void*) {
                if (std::filesystem::is_symlink(file)) std::filesystem::rename(aside, file);
            }};
}

}  // namespace tessolar::test
