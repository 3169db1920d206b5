#pragma once

#include <cstddef>

namespace tessolar::collab {

/// A set grows with its project, to hundreds of KiB with thousands of samples, and a flow moves it on its own thread
/// while nothing else is under way. It goes in smaller pieces than the samples do, so that what a flow holds of it at
/// once stays the same in a large project; at its size, they take it no longer.
inline constexpr std::size_t set_piece_size = std::size_t{16} * 1024;

}  // namespace tessolar::collab
