#pragma once

namespace tessolar::os {

/// Has every thread take its memory from the one heap of the process. Memory that a thread's own heap holds serves no
/// other thread, so with a heap each the process would keep more the more of its threads had worked at once, as when
/// a large project's files are read while others download; this program's few working threads gain little from
/// heaps of their own. Called at the very start, before any thread.
void share_one_heap();

}  // namespace tessolar::os
