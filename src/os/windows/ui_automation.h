#pragma once

#include <memory>

#include "base/result.h"
#include "os/element_tree.h"

namespace tessolar::os {

/// Also makes the calling thread a member of COM's multithreaded apartment, for the rest of its life.
Result<std::unique_ptr<ElementTree>> open_ui_automation();

}  // namespace tessolar::os
