#include "os/heap.h"

#include <malloc.h>

namespace tessolar::os {

void share_one_heap() {
    // Only a hint: a C library that keeps no heaps per thread has nothing to share.
    mallopt(M_ARENA_MAX, 1);
}

}  // namespace tessolar::os
