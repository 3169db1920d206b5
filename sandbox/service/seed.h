#pragma once

#include "sandbox/service/model.h"
#include "sandbox/service/routes.h"

namespace tessolar::sandbox {

/// Stores the seed's contents and appends it to the project, with a manifest like the stand-in engine's.
Version plant_version(Holdings& holdings, Project& project, const SeedVersion& seed);

}  // namespace tessolar::sandbox
