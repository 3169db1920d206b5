#include "os/window_system.h"

#include <gtest/gtest.h>

#include <array>

#include "base/support/eventually.h"
#include "base/support/locations.h"
#include "base/support/results.h"
#include "base/text.h"
#include "os/file.h"
#include "os/process.h"
#include "os/support/screen.h"
#include "os/support/temp_folder.h"

namespace tessolar::os {
namespace {

using namespace test;

/// Another program with one window.
class OtherProgram {
public:
    OtherProgram(std::string file_name, int side) : name(std::move(file_name)) {
        must(os::copy_file(built_program("os_test_window"), folder_ / name));
        child_ = must(Child::start({
            .program = folder_ / name,
            .arguments = {std::to_string(side)},
            .input = Stream::pipe,
            .output = Stream::pipe,
        }));
        read_until("ready");
    }

    void order(const std::string& what) {
        must(child_->input().write(what + "\n"));
        read_until("done");
    }

    /// What it prints up to and including that line, with blanks between.
    std::string read_until(std::string_view last) {
        std::vector<std::string> lines;
        while (lines.empty() || lines.back() != last) {
            lines.emplace_back(trim_end(must(child_->output().read_line()).value(), "\r"));
        }
        return join(lines, " ");
    }

    const std::string name;

private:
    TempFolder folder_;
    std::unique_ptr<Child> child_;
};

TEST(WindowSystem, FindsAWindowBringsItToTheFrontAndPressesKeysInIt) {
    const auto screen = open_test_screen();
    const auto windows = open_window_system();
    const auto comes_to_front = [&](const OtherProgram& program) {
        return eventually([&] { return windows->foreground_process_image() == program.name; });
    };

    OtherProgram live("Ableton Live 12 Süite.exe", 300);
    ASSERT_TRUE(comes_to_front(live));
    auto found = windows->main_windows();
    std::erase_if(found, [&](const MainWindow& window) { return window.program != live.name; });
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(found[0].area, 300 * 300);

    live.order("minimise");
    const OtherProgram browser("browser.exe", 400);
    ASSERT_TRUE(comes_to_front(browser));
    windows->bring_to_front(found[0].id);
    ASSERT_TRUE(comes_to_front(live));

    windows->press(std::array{Key::control, Key::s});
    EXPECT_EQ(live.read_until("-ctrl"), "+ctrl +s -s -ctrl");
    windows->press(std::array{Key::control, Key::alt, Key::shift, Key::f});
    EXPECT_EQ(live.read_until("-ctrl"), "+ctrl +alt +shift +f -f -shift -alt -ctrl");

    EXPECT_FALSE(windows->user_input_active());
    live.order("hold");
    EXPECT_TRUE(eventually([&] { return windows->user_input_active(); }));
    live.order("release");
    EXPECT_TRUE(eventually([&] { return !windows->user_input_active(); }));
}

TEST(WindowSystem, ReadingAWindowThatIsNotThereGivesNothingOrAReason) {
    const auto screen = open_test_screen();
    const auto windows = open_window_system();

    // Wine registers no UI Automation, so there this is the way in which reading Live's window fails.
    const auto tree = windows->open_element_tree();
    if (!tree) {
        EXPECT_FALSE(tree.error().empty());
        return;
    }
    if (const auto root = (*tree)->root_of(WindowId{})) {
        EXPECT_TRUE(root->find_all_children().empty());
    }
}

}  // namespace
}  // namespace tessolar::os
