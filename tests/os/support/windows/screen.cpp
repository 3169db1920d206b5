#include "os/support/screen.h"

namespace tessolar::test {

// The Wine that runs the tests has a desktop of its own.
std::shared_ptr<void> open_test_screen() {
    return nullptr;
}

}  // namespace tessolar::test
