/*
 * Translates a pointer to and from the JSON that computers exchange. Reading tries the anchor, the
 * pane and the window fraction independently, so one that fails does not cost the others. Writing
 * fills in whichever parts are present. Both directions must agree on the field names, on the
 * length limit of a path and on the extra step that carries the bar.
 */
#include "overlay/peers/pointer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "base/format.h"
#include "base/text.h"

namespace tessolar::overlay {
namespace {

/// A bar travels as one more step at the end of the path, with its number for a name.
constexpr ControlType bar_step_type{0};

std::optional<double> parse_bar(std::string_view text) {
    // from_chars does not accept a leading plus sign.
    if (text.starts_with('+')) text.remove_prefix(1);
    double bar = 0;
    const auto* const first = text.data();
    const auto* const last = first + text.size();
    const auto [end, error] = std::from_chars(first, last, bar);
    // Trailing text is refused, and so are "inf" and "nan", which from_chars would take as
    // numbers.
    if (error != std::errc{} || end != last || !std::isfinite(bar)) return std::nullopt;
    return bar;
}

std::string bar_text(double bar) {
    // 17.500 becomes "17.5" and 100.000 becomes "100": the zeros stop at the point, which goes
    // next, so those of the whole part stay.
    const auto fixed = formatted("{:.3f}", bar);
    return std::string(trim_end(trim_end(fixed, "0"), "."));
}

std::optional<PathStep> parse_path_step(const json::Value& step) {
    if (step.elements().size() != 3) return std::nullopt;
    const auto& fields = step.elements();
    const auto type = fields[0].as_i64();
    const auto ordinal = fields[2].as_i64();
    if (!type || !std::in_range<std::int32_t>(*type) || !fields[1].is_string()) return std::nullopt;
    // The ordinal is read as a signed number, so this range test turns away negative ones as well.
    if (!ordinal || !std::in_range<std::uint32_t>(*ordinal)) return std::nullopt;
    return PathStep{static_cast<ControlType>(*type), fields[1].text(), *ordinal};
}

/// Empty unless every step can be read.
ElementPath parse_path_steps(const json::Value& steps) {
    // The bar's step counts towards this limit too.
    if (steps.elements().size() > longest_path) return {};
    ElementPath path;
    for (const auto& element : steps.elements()) {
        auto step = parse_path_step(element);
        if (!step) return {};
        path.push_back(*std::move(step));
    }
    return path;
}

json::Value path_steps_json(const ElementPath& path) {
    json::Array steps;
    for (const auto& step : path) {
        steps.emplace_back(json::Array{std::to_underlying(step.control_type), step.key_name, step.ordinal});
    }
    return steps;
}

std::optional<Fraction> parse_fraction(const json::Value& x, const json::Value& y) {
    const auto across = x.as_f64();
    const auto down = y.as_f64();
    if (!across || !down) return std::nullopt;
    // A value outside the range is moved to the edge, 1.2 to 1.0, rather than refused.
    return Fraction{std::clamp(*across, 0.0, 1.0), std::clamp(*down, 0.0, 1.0)};
}

std::optional<PointerAnchor> parse_anchor(const json::Value& ptr) {
    auto path = parse_path_steps(ptr["at"]);
    std::optional<double> bar;
    // The bar step has to come off, as it names no element on the screen. If its number cannot be
    // read, the anchor remains without a bar; if it was the sole step, there is no anchor.
    if (!path.empty() && path.back().control_type == bar_step_type) {
        bar = parse_bar(path.back().key_name);
        path.pop_back();
    }
    const auto at = parse_fraction(ptr["x"], ptr["y"]);
    if (path.empty() || !at) return std::nullopt;
    return PointerAnchor{.path = std::move(path), .at = *at, .bar = bar};
}

std::optional<PanePosition> parse_pane(const json::Value& ptr) {
    const auto at = parse_fraction(ptr["px"], ptr["py"]);
    if (!at || !is_pane_name(ptr["pane"].text())) return std::nullopt;
    return PanePosition{ptr["pane"].text(), *at};
}

ElementPath path_with_bar(const PointerAnchor& anchor) {
    // A path already at the limit goes without its bar, since one more step would make the
    // receiver drop the whole path.
    if (!anchor.bar || anchor.path.size() >= longest_path) return anchor.path;
    return path_to_child(anchor.path, {bar_step_type, bar_text(*anchor.bar)});
}

}  // namespace

std::optional<PeerPointer> parse_peer_pointer(const json::Value& ptr) {
    PeerPointer pointer{
        .anchor = parse_anchor(ptr),
        .pane = parse_pane(ptr),
        .window = parse_fraction(ptr["wx"], ptr["wy"]),
        .down = ptr["down"] == true,
    };
    if (!pointer.anchor && !pointer.pane && !pointer.window) return std::nullopt;
    return pointer;
}

json::Value own_pointer_json(const std::optional<PeerPointer>& pointer) {
    // The reference keeps the copy made by value_or alive, so these four names stay valid to the
    // end of the method.
    const auto& [anchor, pane, window, down] = pointer.value_or(PeerPointer{});
    json::Value ptr = json::Object{{"at", nullptr}, {"x", nullptr}, {"y", nullptr}, {"down", down}};
    if (anchor) {
        ptr.set("at", path_steps_json(path_with_bar(*anchor)));
        ptr.set("x", anchor->at.x);
        ptr.set("y", anchor->at.y);
    }
    if (pane) {
        ptr.set("pane", pane->name);
        // An anchor's lane_x, if it has one, goes out in place of the pane's own x, while y stays
        // the pane's.
        ptr.set("px", anchor ? anchor->lane_x.value_or(pane->at.x) : pane->at.x);
        ptr.set("py", pane->at.y);
    }
    if (window) {
        ptr.set("wx", window->x);
        ptr.set("wy", window->y);
    }
    return ptr;
}

}  // namespace tessolar::overlay
