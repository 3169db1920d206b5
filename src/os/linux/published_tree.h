#pragma once

#include <memory>

#include "os/element_tree.h"
#include "os/linux/x11_connection.h"

namespace tessolar::os {

/// Reads the elements that a window lists in its property `_TESSOLAR_ELEMENTS`, as the sandbox's Live does. Any other
/// window has none. The property is UTF-8 with a line for each element, in which the window itself is element 0 and
/// positions count from its corner:
///
///     ID PARENT CONTROL_TYPE X Y WIDTH HEIGHT NAME
///
/// The connection outlives the tree.
std::unique_ptr<ElementTree> open_published_tree(const X11Connection& x11);

}  // namespace tessolar::os
