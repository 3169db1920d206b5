#include "os/private_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include "os/linux/posix.h"

namespace tessolar::os {

Result<void, Error> create_private_folder(const std::filesystem::path& folder) {
    // Whoever owns the folder above could rename this one and put another in its place.
    struct stat above{};
    TRY(checked(stat(folder.parent_path().c_str(), &above)));
    const bool open_to_all = (above.st_mode & (S_IWOTH | S_ISVTX)) == S_IWOTH;
    if (above.st_uid != geteuid() || open_to_all) return std::unexpected(error_from_code(EACCES));

    return checked(mkdir(folder.c_str(), S_IRWXU));
}

Result<void, Error> make_runnable(const std::filesystem::path& file) {
    return checked(chmod(file.c_str(), S_IRWXU));
}

}  // namespace tessolar::os
