#include "os/heap.h"

namespace tessolar::os {

/// The process heap already serves every thread.
void share_one_heap() {}

}  // namespace tessolar::os
