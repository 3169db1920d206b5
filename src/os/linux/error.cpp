#include "os/error.h"

#include <cerrno>
#include <system_error>

namespace tessolar::os {
namespace {

Error::Kind kind_of(int code) {
    switch (code) {
        case ENOENT:
        case ENOTDIR:  // A file stands where a folder is expected, which Windows reports as a missing path.
            return Error::Kind::missing;
        case EEXIST: return Error::Kind::exists;
        default: return Error::Kind::other;
    }
}

}  // namespace

Error last_error() {
    return error_from_code(errno);
}

Error error_from_code(int code) {
    return {.kind = kind_of(code), .text = std::generic_category().message(code)};
}

}  // namespace tessolar::os
