// Milliseconds to download 200 files of 5 MiB, hashed and flushed, against curl and sync.

#include "transfer/download.h"
#include "transfer/workspace.h"

int main() {
    using namespace tessolar::bench;
    return measure_download({.name = "download-large", .at_most = 1.0}, 200, 5 * mib);
}
