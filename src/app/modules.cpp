#include "app/modules.h"

#include "app/command_wiring.h"

namespace tessolar::app {

Modules::Modules(const Platform& on_platform, const desktop::Toolkit& with_toolkit)
    : platform(on_platform), toolkit(with_toolkit) {
    add_commands(*this);
}

}  // namespace tessolar::app
