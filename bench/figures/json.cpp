// Reading a 5 MB manifest into its record, against nlohmann-json parsing the same text. In milliseconds.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

#include "base/format.h"
#include "engine/manifest.h"
#include "json/read.h"
#include "json/write.h"
#include "support/figure.h"

namespace tessolar::bench {
namespace {

// About half of the text is files, which are records, and half is tracks, which are kept as values.
constexpr std::size_t file_count = 12'000;
constexpr std::size_t track_count = 1'500;
constexpr std::size_t clips_a_track = 10;
constexpr std::size_t least_size = 5'000'000;

engine::FileEntry sample_file(std::size_t number) {
    return {.path = formatted("Samples/Recorded/Flügel take {}.wav", number),
            .sha256 = formatted("{0:016x}{0:016x}{0:016x}{0:016x}", number * 0x9E37'79B9'7F4A'7C15),
            .size = 44'100 * number,
            .kind = "sample"};
}

json::Value sample_track(std::size_t number) {
    json::Array clips;
    for (std::size_t clip = 0; clip < clips_a_track; ++clip) {
        clips.emplace_back(json::Object{{"name", formatted("Take \"{}\"", clip)},
                                        {"at", static_cast<double>(number + clip) / 3},
                                        {"loop", json::Array{0, 4.5}},
                                        {"warped", clip % 2 == 0}});
    }
    return json::Object{{"id", number}, {"name", formatted("Track {}", number)}, {"group", nullptr}, {"clips", clips}};
}

std::string large_manifest() {
    engine::Manifest manifest;
    for (std::size_t number = 0; number < file_count; ++number) manifest.files.push_back(sample_file(number));
    for (std::size_t number = 0; number < track_count; ++number) manifest.tracks.push_back(sample_track(number));
    return json::pretty(manifest);
}

Result<> read_ours(const std::string& text) {
    if (text.size() < least_size) return fail("the manifest has only {} bytes", text.size());
    TRY_ASSIGN(const auto manifest, json::from_text<engine::Manifest>(text));
    if (manifest.files.size() != file_count || manifest.tracks.size() != track_count) return fail("entries were lost");
    return {};
}

Result<> read_reference(const std::string& text) {
    if (nlohmann::json::parse(text).at("files").size() != file_count) return fail("the reference lost entries");
    return {};
}

int measure_json() {
    const std::string text = large_manifest();
    return measure({.name = "json",
                    .at_most = 1.0,
                    .rounds = 21,
                    .ours = [&] { return milliseconds_for([&] { return read_ours(text); }); },
                    .reference = [&] { return milliseconds_for([&] { return read_reference(text); }); }});
}

}  // namespace
}  // namespace tessolar::bench

int main() {
    return tessolar::bench::measure_json();
}
