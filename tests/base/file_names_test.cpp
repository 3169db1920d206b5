#include "base/file_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessolar::test {
namespace {

struct Name {
    std::string name;
    bool is_safe;
    std::string without_device;
};

TEST(FileName, IsSafeOnlyWhereWindowsKeepsItAsItStands) {
    const std::vector<Name> names{
        {"Kick 01.wav", true, "Kick 01.wav"},
        {"Prøver 音", true, "Prøver 音"},
        {".hidden", true, ".hidden"},
        {"a..b", true, "a..b"},
        {"COM10.wav", true, "COM10.wav"},
        {"Console", true, "Console"},
        {"null.wav", true, "null.wav"},
        {"COM", true, "COM"},
        {"LPT4²", true, "LPT4²"},
        {"", false, ""},
        {".", false, "."},
        {"..", false, ".."},
        {"Takes.", false, "Takes."},
        {"Takes ", false, "Takes "},
        {"a\tb", false, "a\tb"},
        {"a\u009fb", false, "a\u009fb"},
        {{"a\0b", 3}, false, {"a\0b", 3}},
        {"a\xFF.wav", false, "a\xFF.wav"},
        {"a:b", false, "a:b"},
        {"a?*<>|\"", false, "a?*<>|\""},
        {"con.als", false, "con-.als"},
        {"NUL .wav", false, "NUL- .wav"},
        {"LPT9.txt-", false, "LPT9-.txt-"},
        {"COM0", false, "COM0-"},
        {"COM¹", false, "COM¹-"},
        {"lpt³.mid", false, "lpt³-.mid"},
        {"CONIN$", false, "CONIN$-"},
        {"conout$.log", false, "conout$-.log"},
        {"Prn.x.y-", false, "Prn-.x.y-"},
        {"Lpt1.mix", false, "Lpt1-.mix"},
        {"aux", false, "aux-"},
    };
    for (const auto& [name, is_safe, without_device] : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(is_safe_file_name(name), is_safe);
        EXPECT_EQ(without_device_name(name), without_device);
        EXPECT_FALSE(names_device(without_device_name(name)));
    }
}

}  // namespace
}  // namespace tessolar::test
