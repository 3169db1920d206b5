/*
 * Puts an action to the script, waits for the answer and words a failure for the user. These are
 * separate steps so that a caller can look at the raw reason first: open_preparation retries on
 * "busy" before it hands the answer to with_user_text, after which only the text is left.
 */
#include "live/sounds/requests.h"

namespace tessolar::live {
namespace {

constexpr Duration answer_limit = 20s;

std::string refusal_text(std::string_view reason) {
    if (reason == "busy") return "Ableton still sends changes. Wait a moment, then try again.";
    if (reason == "playing") return "Stop playback in Ableton first.";
    if (reason == "no_file" || reason == "no_clip") return "Ableton could not play the shared sound. Try again.";
    if (reason == "no_track") return "This track is not in the set any more.";
    if (reason == "no_clips") {
        return "This track has no clips in the Arrangement. Clips in the Session View cannot be shared yet.";
    }
    if (reason == "not_live") return "Start live work first.";
    if (reason == "read_only") return "This is a read-only copy. Listeners cannot share a sound.";
    if (reason == "no_plugin") return "This track has no plug-in instrument.";
    if (reason == "cannot_freeze") return "Ableton cannot freeze this track.";
    // Also covers a reason that is not in the list above, so the user gets a message in any case.
    return "Ableton could not do this. Try again.";
}

std::string sound_error_text(const link::LinkRequestError& error) {
    using enum link::LinkRequestError::Kind;
    // These two kinds are settled without looking at the reason; an error of another kind is
    // worded by its reason.
    if (error.kind == silent) return "Ableton did not answer. Try again.";
    if (error.kind == gone) return "Ableton is not connected.";
    return refusal_text(error.reason);
}

}  // namespace

ScriptAnswer request_sound(link::LiveLink& link, std::string_view action, json::Object members) {
    members.emplace("do", action);
    return link::request_live_sound(link, std::move(members), answer_limit);
}

Result<json::Value> with_user_text(ScriptAnswer answer) {
    if (!answer) return fail(sound_error_text(answer.error()));
    return *std::move(answer);
}

}  // namespace tessolar::live
