/*
 * Checks the written forms of JSON: compact, pretty, and the text meant for files. Where it can, a
 * test reads the text back and compares. Broken Unicode is replaced in plain strings, but makes
 * writing a path fail.
 */
#include "json/write.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "json/support/readings.h"

namespace tessolar::json {
namespace {

using test::failure_of;
using test::must;

TEST(Write, PrettyFormHasOneEntryALineAndNoFinalBreak) {
    EXPECT_EQ(pretty(Object{{"b", Array{1, Array{}, Object{{"c", Object{}}}}}, {"a", nullptr}}), R"({
  "a": null,
  "b": [
    1,
    [],
    {
      "c": {}
    }
  ]
})");
}

TEST(Write, EscapesOnlyWhatItMustAndAlwaysWritesUnicode) {
    EXPECT_EQ(compact("\"\\/\b\f\n\r\t\x1F\x7F é🎹"), "\"\\\"\\\\/\\b\\f\\n\\r\\t\\u001f\x7F é🎹\"");
    EXPECT_EQ(compact(Object{{"k\xFF", "v\xC3"}}), "{\"k\uFFFD\":\"v\uFFFD\"}");
}

// A whole float keeps `.0` or an exponent, since `1` would read back as an integer, which is
// unequal to it. Plain digits give way to an exponent between 1e15 and 1e16.
TEST(Write, FloatsAreShortestAndStayFloats) {
    EXPECT_EQ(compact(Array{0.0, -0.0, 1.0, 0.1, -12.25, 1200.0, 1e15, 1e16, 1.5e300, 0.00001234, 1e-6, 1.0 / 3}),
              "[0.0,-0.0,1.0,0.1,-12.25,1200.0,1000000000000000.0,1e16,1.5e300,0.00001234,1e-6,0.3333333333333333]");
}

TEST(Write, FloatsReadBackToTheBit) {
    // The fixed seed gives the same numbers on every run. Random bits cover the whole range of
    // doubles; the second kind scales a 64-bit integer by 2^-90 to 2^-1. Infinities and NaN are
    // passed over because they are written as null.
    std::mt19937_64 random(1);
    for (int round = 0; round < 10'000; ++round) {
        const double anywhere = std::bit_cast<double>(random());
        const double everyday = std::ldexp(static_cast<double>(random()), static_cast<int>(random() % 90) - 90);
        for (const double number : {anywhere, everyday}) {
            if (!std::isfinite(number)) continue;
            ASSERT_EQ(must(parse(compact(number))), Value(number));
        }
    }
}

TEST(Write, RefusesToStoreAPathThatWouldReadBackAsAnother) {
    const Path sound = to_path("Música/🎹");
    EXPECT_EQ(must(from_text<Path>(must(file_text(sound)))), sound);

    // A stray byte where paths are bytes, half a surrogate pair where they are UTF-16.
    const Path unsound = Path::string_type(1, static_cast<Path::value_type>(0xD8FF));
    EXPECT_EQ(failure_of(file_text(std::vector{sound, unsound})), "path contains invalid UTF-8 characters");
}

// Even in compact form the entries take 39 bytes each, about 780 kB in all, far beyond the 128 KiB
// that one piece must stay under.
TEST(Write, ALargeDocumentHandedOnInPiecesIsTheWholeTextInBoundedPieces) {
    std::vector<Object> entries(20'000, Object{{"path", "Samples/Kick.wav"}, {"size", 1234}});
    std::string joined;
    std::size_t pieces = 0;
    std::size_t largest = 0;
    must(write_file_text(entries, [&](std::string_view piece) {
        joined += piece;
        ++pieces;
        largest = std::max(largest, piece.size());
    }));
    EXPECT_EQ(joined, must(file_text(entries)));
    EXPECT_GT(pieces, 10U);
    EXPECT_LT(largest, std::size_t{128} * 1024);

    const Path unsound = Path::string_type(1, static_cast<Path::value_type>(0xD8FF));
    EXPECT_EQ(failure_of(write_file_text(std::vector{unsound}, [](std::string_view) {})),
              "path contains invalid UTF-8 characters");
}

}  // namespace
}  // namespace tessolar::json
