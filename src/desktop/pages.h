#pragma once

namespace tessolar::desktop {

/// Brings the main window forward on a page of the web application. Callable from any thread; never waits.
class Pages {
public:
    virtual ~Pages() = default;

    /// The page that the window shows, loaded afresh, or the application's home when it shows none.
    virtual void show_app_page() = 0;
    /// The page on which the user signs this computer in.
    virtual void open_setup_page() = 0;
};

}  // namespace tessolar::desktop
