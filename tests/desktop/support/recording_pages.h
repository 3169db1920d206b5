/*
 * Notes the requests for both pages in one record, so that a test can check their order too.
 */
#pragma once

#include "desktop/pages.h"
#include "desktop/support/recorded.h"

namespace tessolar::test {

class RecordingPages : public desktop::Pages {
public:
    enum class Page { app, setup };
    Recorded<Page> shown;

    void show_app_page() override { shown.add(Page::app); }
    void open_setup_page() override { shown.add(Page::setup); }
};

}  // namespace tessolar::test
