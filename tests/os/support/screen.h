#pragma once

#include <memory>

namespace tessolar::test {

/// While the answer lives, this process and its children have a desktop on which they disturb nobody.
[[nodiscard]] std::shared_ptr<void> open_test_screen();

}  // namespace tessolar::test
