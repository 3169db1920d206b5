#include "os/window/window.h"

#include <windows.h>

#include <cstdlib>

namespace tessolar::test {
namespace {

std::string key_name(WPARAM key) {
    if (key == VK_CONTROL) return "ctrl";
    if (key == VK_MENU) return "alt";
    if (key == VK_SHIFT) return "shift";
    return {static_cast<char>(key - 'A' + 'a')};
}

LRESULT CALLBACK handle(HWND window, UINT message, WPARAM key, LPARAM details) {
    const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    if (!down && message != WM_KEYUP && message != WM_SYSKEYUP) return DefWindowProcW(window, message, key, details);
    print_line((down ? "+" : "-") + key_name(key));
    return 0;
}

}  // namespace

void run_window(int side) {
    const WNDCLASSW kind{.lpfnWndProc = handle, .lpszClassName = L"keys"};
    RegisterClassW(&kind);
    const auto create = [&](DWORD style, int length, HWND owner) {
        return CreateWindowExW(0, kind.lpszClassName, L"", WS_POPUP | style, 0, 0, length, length, owner, nullptr,
                               nullptr, nullptr);
    };
    auto* const window = create(WS_VISIBLE, side, nullptr);
    // Neither a hidden window nor an owned one is a main window.
    create(0, side, nullptr);
    ShowWindow(create(0, side / 2, window), SW_SHOWNOACTIVATE);
    SetForegroundWindow(window);

    obey_input([window](const std::string& order) {
        if (order == "minimise") ShowWindow(window, SW_MINIMIZE);
        if (order == "hold") keybd_event(VK_SHIFT, 0, 0, 0);
        if (order == "release") keybd_event(VK_SHIFT, 0, KEYEVENTF_KEYUP, 0);
    });
    print_line("ready");
    for (MSG message{}; GetMessageW(&message, nullptr, 0, 0) > 0;) DispatchMessageW(&message);
    std::_Exit(0);
}

}  // namespace tessolar::test
