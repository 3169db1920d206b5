#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tessolar::app {

/// The page behind a request, as the page bridge has established it; nothing here may come from the page's own word.
struct Caller {
    std::string window_label;
    /// The origin of the calling document, as the browser engine serialises it.
    std::string origin;
    /// Tells this document from the others that the window has shown and will show.
    std::string document;
};

using ListenerId = std::uint32_t;
/// Gets an event's payload as JSON text.
using Listener = std::function<void(const std::string& payload)>;

}  // namespace tessolar::app
