#include "os/pipe.h"

namespace tessolar::os {

Result<void, Error> PipeWriter::write(std::string_view bytes) {
    return handle_.write(bytes);
}

}  // namespace tessolar::os
