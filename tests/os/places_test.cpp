/*
 * Checks where the program looks for its folders and how it reads environment variables. The tests
 * set or unset variables through scoped objects first and call discover() afterwards, because the
 * places are worked out from the environment at that moment. Folders that depend on the system are
 * checked by their last name alone.
 */
#include "os/places.h"

#include <gtest/gtest.h>

#include "base/support/locations.h"
#include "os/file_system.h"
#include "os/support/scoped_variable.h"
#include "os/support/temp_folder.h"

namespace tessolar::test {
namespace {

os::Places discover() {
    return os::discover_places("com.example.app", "Example");
}

TEST(Places, FollowTheEnvironmentAndTheSystem) {
    const TempFolder folder;
    const ScopedVariable profile("USERPROFILE", to_text(folder / "Zoë"));
    const ScopedVariable roaming("APPDATA", to_text(folder / "roaming"));
    const ScopedVariable program_data("ProgramData", to_text(folder / "shared"));
    // The spaces belong to the test: the name is passed on as it is, not trimmed.
    const ScopedVariable name("COMPUTERNAME", " Studio ");
    const ScopedVariable home("HOME", to_text(folder.path()));

    const auto places = discover();

    EXPECT_EQ(places.profile, folder / "Zoë");
    EXPECT_EQ(places.roaming, folder / "roaming");
    EXPECT_EQ(places.program_data, folder / "shared");
    EXPECT_EQ(places.computer_name, " Studio ");
    EXPECT_EQ(places.documents.filename(), "Documents");
    for (const auto& ours : {places.config, places.data, places.local_data}) {
        EXPECT_TRUE(ours.is_absolute());
        EXPECT_EQ(ours.filename(), "com.example.app");
    }
    // Compared as files and not as texts, since one program can be reached by differently spelled
    // paths.
    EXPECT_TRUE(os::is_same_file(places.program, built_program("os_tests")));
    EXPECT_EQ(places.program_folder, places.program.parent_path());
}

TEST(Places, WithoutAUsableProfileTheTemporaryFolderStandsIn) {
    const ScopedVariable home("HOME", std::nullopt);
    for (const auto value : std::initializer_list<std::optional<std::string_view>>{std::nullopt, "", "relative"}) {
        const ScopedVariable profile("USERPROFILE", value);
        const auto places = discover();
        EXPECT_EQ(places.profile, places.temporary);
        EXPECT_TRUE(os::is_folder(places.temporary));
    }
}

TEST(Environment, TellsAnEmptyVariableFromAnUnsetOne) {
    EXPECT_EQ(os::environment_variable("TESSOLAR_PROBE"), std::nullopt);
    // An empty value must come back as a value, not as nullopt; the 1000 characters would overflow
    // a small fixed buffer.
    for (const auto& value : {std::string(), std::string(1000, 'v')}) {
        const ScopedVariable probe("TESSOLAR_PROBE", value);
        EXPECT_EQ(os::environment_variable("TESSOLAR_PROBE"), value);
    }
}

}  // namespace
}  // namespace tessolar::test
