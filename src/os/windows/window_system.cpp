#include "os/window_system.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <ranges>

#include "base/path.h"
#include "base/scope_exit.h"
#include "os/windows/ui_automation.h"
#include "os/windows/win32.h"

namespace tessolar::os {
namespace {

constexpr std::array held_inputs{VK_CONTROL, VK_SHIFT, VK_MENU, VK_LWIN, VK_RWIN, VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};

WORD virtual_key(Key key) {
    switch (key) {
        case Key::control: return VK_CONTROL;
        case Key::alt: return VK_MENU;
        case Key::shift: return VK_SHIFT;
        case Key::f: return 'F';
        case Key::s: return 'S';
    }
    return 0;
}

INPUT key_event(Key key, DWORD flags) {
    INPUT event{};
    event.type = INPUT_KEYBOARD;
    event.ki.wVk = virtual_key(key);
    event.ki.dwFlags = flags;
    return event;
}

std::optional<std::string> process_image(HWND window) {
    DWORD process_id = 0;
    if (window != nullptr) GetWindowThreadProcessId(window, &process_id);
    if (process_id == 0) return std::nullopt;

    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id);
    if (process == nullptr) return std::nullopt;
    const ScopeExit close([&] { CloseHandle(process); });
    return program_of_process(process);
}

BOOL CALLBACK collect_main_window(HWND window, LPARAM list) {
    RECT edges{};
    if (!IsWindowVisible(window) || GetWindow(window, GW_OWNER) != nullptr || !GetWindowRect(window, &edges)) {
        return TRUE;
    }
    if (auto program = process_image(window)) {
        reinterpret_cast<std::vector<MainWindow>*>(list)->push_back({
            .id = reinterpret_cast<WindowId>(window),
            .program = *std::move(program),
            .area = (std::int64_t{edges.right} - edges.left) * (std::int64_t{edges.bottom} - edges.top),
        });
    }
    return TRUE;
}

class Win32WindowSystem final : public WindowSystem {
public:
    std::optional<std::string> foreground_process_image() override { return process_image(GetForegroundWindow()); }

    std::optional<FrontWindow> front_window() override {
        auto* const focused = GetForegroundWindow();
        auto program = process_image(focused);
        auto* const owner = GetAncestor(focused, GA_ROOTOWNER);
        RECT edges{};
        if (!program || owner == nullptr || IsIconic(owner) || !GetWindowRect(owner, &edges)) return std::nullopt;
        return FrontWindow{
            .id = reinterpret_cast<WindowId>(owner),
            .program = *std::move(program),
            .rect = ScreenRect::from_edges(edges.left, edges.top, edges.right, edges.bottom),
        };
    }

    std::vector<MainWindow> main_windows() override {
        std::vector<MainWindow> windows;
        EnumWindows(collect_main_window, reinterpret_cast<LPARAM>(&windows));
        return windows;
    }

    void bring_to_front(WindowId id) override {
        auto* const window = reinterpret_cast<HWND>(id);
        // The plain ShowWindow waits for the window's thread, which may be busy for minutes.
        if (IsIconic(window)) ShowWindowAsync(window, SW_RESTORE);
        SetForegroundWindow(window);
    }

    bool user_input_active() override {
        return std::ranges::any_of(held_inputs, [](int key) { return GetAsyncKeyState(key) < 0; });
    }

    void press(std::span<const Key> keys) override {
        std::vector<INPUT> events;
        for (const Key key : keys) events.push_back(key_event(key, 0));
        for (const Key key : keys | std::views::reverse) events.push_back(key_event(key, KEYEVENTF_KEYUP));
        // One call, so that none of the user's own keys comes between ours.
        SendInput(static_cast<UINT>(events.size()), events.data(), sizeof(INPUT));
    }

    std::optional<MousePointer> mouse_pointer() override {
        POINT position{};
        if (!GetCursorPos(&position)) return std::nullopt;
        return MousePointer{
            .position = {position.x, position.y},
            .over = reinterpret_cast<WindowId>(GetAncestor(WindowFromPoint(position), GA_ROOT)),
            .left_button_down = GetAsyncKeyState(VK_LBUTTON) < 0,
        };
    }

    Result<std::unique_ptr<ElementTree>> open_element_tree() override { return open_ui_automation(); }
};

}  // namespace

std::unique_ptr<WindowSystem> open_window_system() {
    return std::make_unique<Win32WindowSystem>();
}

void yield_foreground() {
    AllowSetForegroundWindow(ASFW_ANY);
}

}  // namespace tessolar::os
