#pragma once

#include <cstddef>
#include <cstdint>

#include "support/figure.h"

namespace tessolar::bench {

/// Measures bringing an empty folder to a list of `count` files, each hashed and flushed, against curl fetching six at
/// a time followed by `sync`. `figure` gives the name and the target. Answers the program's exit code.
int measure_download(Figure figure, std::size_t count, std::uint64_t size);

}  // namespace tessolar::bench
