#pragma once

#include <functional>

namespace tessolar::test {

/// Waits for what another thread or process is about to do. False only after a patience that a busy machine does not
/// exhaust: `ASSERT_TRUE(eventually([&] { return link.status().connected; }));`
[[nodiscard]] bool eventually(const std::function<bool()>& condition);

}  // namespace tessolar::test
