#pragma once

// What we ask of the script about sounds. None of it may run on the link's thread, which delivers the answers.

#include <string_view>

#include "base/result.h"
#include "json/value.h"
#include "link/requests.h"

namespace tessolar::live {

using ScriptAnswer = Result<json::Value, link::LinkRequestError>;

ScriptAnswer request_sound(link::LiveLink& link, std::string_view action, json::Object members = {});

/// Puts a failure in the user's words.
Result<json::Value> with_user_text(ScriptAnswer answer);

}  // namespace tessolar::live
