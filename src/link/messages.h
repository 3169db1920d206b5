#pragma once

#include "base/result.h"
#include "link/listener.h"

namespace tessolar::link {

/// Acts on one message of the script. A member of the wrong kind counts as absent, and an unknown type is passed over.
/// Fails only when an answer could not be sent.
Result<> handle_message(LiveLink& link, const json::Value& message, const LinkHandlers& handlers);

/// Tells the web application first, and then whoever else listens.
void report_status_change(const LiveLink& link, const LinkHandlers& handlers);

}  // namespace tessolar::link
