#include "monitoring/scrubber.h"

#include <pcre2.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "base/format.h"

namespace tessolar::monitoring {

namespace {

constexpr std::size_t longest_text = std::size_t{256} * 1024;

constexpr std::string_view user_path_prefix =
    R"((?:[A-Za-z]:[\\/]|\\\\[^\\\s]+\\|/(?:Users|home|Volumes|private|tmp|var/folders|mnt|media|root)/))";
constexpr std::string_view extensions =
    "als|alc|alp|adg|adv|agr|ams|amxd|ask|asd|wav|wave|aif|aiff|aifc|flac|mp3|m4a|aac|ogg|opus|caf|w64|rf64|mid|midi|rx2|rex|sf2|sfz|nki|nkm|nkx|fxp|fxb|vstpreset|aupreset|zip|rar|7z";

/// The pattern of a run of some characters with an ending, in any case. When no match begins where the run does, none
/// begins inside it, so the run is skipped whole; trying each of its characters would take quadratic time.
std::string run_then(std::string_view run, std::string_view ending) {
    return formatted("(?i){0}{1}|{0}(*SKIP)(*FAIL)", run, ending);
}

PCRE2_SPTR units(std::string_view text) {
    return reinterpret_cast<PCRE2_SPTR>(text.data());
}

using Change = std::function<json::Value(json::Value)>;

/// Changes the member, when there is one.
void change_member(json::Value& object, const char* key, const Change& change) {
    if (object.contains(key)) object.set(key, change(object.take(key)));
}

/// Changes each element of a list, which a report may also wrap as {"values": [...]}.
json::Value change_each(json::Value list, const Change& change) {
    change_member(list, "values", [&](json::Value inner) { return change_each(std::move(inner), change); });
    if (auto* elements = list.as_array()) {
        for (auto& element : *elements) element = change(std::move(element));
    }
    return list;
}

json::Value without_device_name(json::Value contexts) {
    change_member(contexts, "device", [](json::Value device) {
        device.take("name");
        return device;
    });
    return contexts;
}

}  // namespace

/// A regular expression, and what each of its matches becomes.
class Scrubber::Mask {
public:
    Mask(std::string_view pattern, std::string_view replacement)
        : code_(compile(pattern), pcre2_code_free), replacement_(replacement) {}

    /// Nothing when the engine refuses the text or gives up on it.
    [[nodiscard]] std::optional<std::string> apply(std::string_view text) const {
        constexpr auto options = PCRE2_SUBSTITUTE_GLOBAL | PCRE2_SUBSTITUTE_UNSET_EMPTY;
        // No match is replaced by something three times as long.
        std::string masked(3 * text.size() + 1, '\0');
        PCRE2_SIZE size = masked.size();
        if (!code_ ||
            pcre2_substitute(code_.get(), units(text), text.size(), 0, options, nullptr, nullptr, units(replacement_),
                             replacement_.size(), reinterpret_cast<PCRE2_UCHAR*>(masked.data()), &size) < 0) {
            return std::nullopt;
        }
        masked.resize(size);
        return masked;
    }

private:
    static pcre2_code* compile(std::string_view pattern) {
        int error = 0;
        PCRE2_SIZE offset = 0;
        return pcre2_compile(units(pattern), pattern.size(), PCRE2_UTF | PCRE2_UCP, &error, &offset, nullptr);
    }

    std::unique_ptr<pcre2_code, void (*)(pcre2_code*)> code_;
    std::string_view replacement_;
};

Scrubber::Scrubber(std::string token_prefix) : token_prefix_(std::move(token_prefix)) {}

Scrubber::~Scrubber() = default;

const std::vector<Scrubber::Mask>& Scrubber::scrub_patterns() const {
    std::call_once(compiled_, [this] {
        masks_.emplace_back(R"(/(?P<drive>drive/)?dav/[^\s"'`<>?#]*)", "/${drive}dav/[path]");
        masks_.emplace_back(run_then("[A-Z0-9._%+-]+", R"((?:@|%40)[A-Z0-9-]+(?:\.[A-Z0-9-]+)*\.[A-Z]{2,})"),
                            "[email]");
        masks_.emplace_back(formatted(R"((?P<q>["'`]){}[^"'`\r\n]*["'`])", user_path_prefix), "${q}[path]${q}");
        masks_.emplace_back(formatted(R"((?P<pre>^|[^\w.%:/\\-]){}[^\s"'`<>|]*)", user_path_prefix), "${pre}[path]");
        masks_.emplace_back(run_then(R"([^\s"'`<>|\\/:*?]+)", formatted(R"(\.(?:{})\b)", extensions)), "[file]");
        // The token, bare or inside an authorization. Last, as it may swallow the quote that ends a path.
        masks_.emplace_back(formatted(R"((?:\Q{}\E|\bBasic )[!-~]+)", token_prefix_), "[token]");
    });
    return masks_;
}

std::string Scrubber::scrub_text(std::string_view text) const {
    if (text.size() > longest_text) return std::string(dropped_text);
    std::optional<std::string> masked(text);
    for (const auto& mask : scrub_patterns()) {
        masked = mask.apply(*masked);
        if (!masked) return std::string(dropped_text);
    }
    return *std::move(masked);
}

json::Value Scrubber::scrub_value(const json::Value& value) const {
    if (value.is_string()) return scrub_text(value.text());
    json::Value scrubbed = value;
    if (auto* elements = scrubbed.as_array()) {
        for (auto& element : *elements) element = scrub_value(element);
    } else if (auto* members = scrubbed.as_object()) {
        for (auto& [key, member] : *members) member = scrub_value(member);
    }
    return scrubbed;
}

json::Value Scrubber::scrub_breadcrumb(json::Value breadcrumb) const {
    const auto scrub = std::bind_front(&Scrubber::scrub_value, this);
    for (const char* key : {"message", "data"}) change_member(breadcrumb, key, scrub);
    return breadcrumb;
}

json::Value Scrubber::scrub_event(json::Value event) const {
    const auto scrub = std::bind_front(&Scrubber::scrub_value, this);
    const auto scrub_exception = [&](json::Value exception) {
        change_member(exception, "value", scrub);
        return exception;
    };
    const auto scrub_list = [&](const char* key, const Change& change) {
        change_member(event, key, [&](json::Value list) { return change_each(std::move(list), change); });
    };

    event.take("user");
    event.take("request");
    event.set("server_name", "desktop");
    for (const char* key : {"message", "logentry", "transaction", "extra"}) change_member(event, key, scrub);
    scrub_list("exception", scrub_exception);
    scrub_list("breadcrumbs", std::bind_front(&Scrubber::scrub_breadcrumb, this));
    change_member(event, "contexts", without_device_name);
    return event;
}

}  // namespace tessolar::monitoring
