// Milliseconds to download 2,000 files of 16 KiB, hashed and flushed, against curl and sync.

#include "transfer/download.h"
#include "transfer/workspace.h"

int main() {
    using namespace tessolar::bench;
    return measure_download({.name = "download-small", .at_most = 2.5}, 2000, 16 * kib);
}
