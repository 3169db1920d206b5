// This test program is linked with the product's resources, and asks Windows about its own file.

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "base/format.h"
#include "config/config.h"

namespace tessolar {
namespace {

constexpr WORD icon_id = 32512;

// A null module means the running program. The buffer has room for the longest extended path, and
// the call returns the length without the terminator, so the resize cuts the rest; a failure
// returns 0 and leaves an empty path.
std::wstring file_of(HMODULE module) {
    std::wstring path(32'768, L'\0');
    path.resize(GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size())));
    return path;
}

// Owns the version block. The pointers from find and text lead into it, so they must not outlive
// the object.
class VersionInformation {
public:
    VersionInformation() : block_(GetFileVersionInfoSizeW(file_of(nullptr).c_str(), nullptr)) {
        GetFileVersionInfoW(file_of(nullptr).c_str(), 0, static_cast<DWORD>(block_.size()), block_.data());
    }

    // Gives null for an entry that does not exist. Nothing checks that T fits the entry, so the
    // caller must name the right type.
    template <class T>
    const T* find(const std::string& path) {
        void* value = nullptr;
        UINT size = 0;
        return VerQueryValueA(block_.data(), path.c_str(), &value, &size) ? static_cast<const T*>(value) : nullptr;
    }

    /// In no language, with the Unicode code page.
    const char* text(const std::string& name) { return find<char>("\\StringFileInfo\\000004b0\\" + name); }

private:
    std::vector<std::byte> block_;
};

std::string dotted(DWORD high, DWORD low) {
    return formatted("{}.{}.{}.{}", HIWORD(high), LOWORD(high), HIWORD(low), LOWORD(low));
}

TEST(ProgramResources, NameTheProductAndTheVersionThatItReportsItself) {
    const auto version = config::built_in_config().version;
    VersionInformation information;

    const auto* numbers = information.find<VS_FIXEDFILEINFO>("\\");
    ASSERT_NE(numbers, nullptr);
    // The resource has four numbers where the program reports three, so the last must be 0.
    EXPECT_EQ(dotted(numbers->dwFileVersionMS, numbers->dwFileVersionLS), version + ".0");
    EXPECT_EQ(dotted(numbers->dwProductVersionMS, numbers->dwProductVersionLS), version + ".0");
    // An absent string arrives as null, which this macro reports as a failure instead of reading
    // it.
    EXPECT_STREQ(information.text("FileVersion"), version.c_str());
    EXPECT_STREQ(information.text("ProductVersion"), version.c_str());
    EXPECT_STREQ(information.text("ProductName"), "Tessolar");
    EXPECT_STREQ(information.text("FileDescription"), "Tessolar");
    EXPECT_STREQ(information.text("CompanyName"), "tessolar");
}

TEST(ProgramResources, HoldAnIconOfEachSizeThatWindowsShows) {
    const auto group = FindResource(nullptr, MAKEINTRESOURCE(icon_id), RT_GROUP_ICON);
    ASSERT_NE(group, nullptr);
    // Six bytes of header, the count at 4; then 14 bytes an image, its width (0 for 256) first and its depth at 6.
    const auto* directory = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, group)));
    std::vector<int> sizes;
    // The count has two bytes, low byte first; the low one is enough for fewer than 256 images.
    for (int index = 0; index < directory[4]; ++index) {
        const auto* image = directory + 6 + 14 * index;
        sizes.push_back(image[0] == 0 ? 256 : image[0]);
        EXPECT_EQ(image[6], 32);
        EXPECT_NE(
            LoadImage(GetModuleHandle(nullptr), MAKEINTRESOURCE(icon_id), IMAGE_ICON, sizes.back(), sizes.back(), 0),
            nullptr);
    }
    EXPECT_THAT(sizes, testing::UnorderedElementsAre(16, 24, 32, 48, 64, 256));
}

TEST(ProgramResources, MakeWindowsLoadTheCurrentCommonControls) {
    // Windows picks the side-by-side copy, whose folder name holds this text, only when the
    // program's manifest asks for it; otherwise the bare name leads to the system folder. If
    // loading fails, the null module yields the program's own path.
    EXPECT_THAT(file_of(LoadLibraryW(L"comctl32.dll")), testing::HasSubstr(std::wstring(L"common-controls")));
}

}  // namespace
}  // namespace tessolar
