#pragma once

#include <memory>

#include "base/path.h"

namespace tessolar::test {

/// Until the result is dropped, reading the file fails although it is there, as while a virus scanner holds it.
[[nodiscard]] std::shared_ptr<void> make_unreadable(const Path& file);

}  // namespace tessolar::test
