#pragma once

#include "base/result.h"

/// This process's resident memory, as Linux tells it.
namespace tessolar::bench {

/// MiB held now.
Result<double> resident_mib();

/// The most MiB held since the process began, or since `forget_peak`.
Result<double> peak_resident_mib();

/// Gives back to the system what the allocator keeps unused, and makes the peak the memory held now.
Result<> forget_peak();

}  // namespace tessolar::bench
