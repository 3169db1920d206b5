#include "transfer/memory.h"

#include <malloc.h>

#include "base/text.h"
#include "collab/project/record_file.h"
#include "os/file.h"
#include "transfer/workspace.h"

namespace tessolar::bench {
namespace {

Result<double> status_mib(std::string_view field) {
    TRY_ASSIGN(const auto status, collab::read_text("/proc/self/status"));
    for (const auto line : split(status, '\n')) {
        if (!line.starts_with(field)) continue;
        if (const auto kib = parse_number<std::uint32_t>(trim(line.substr(field.size()), " \tkB"))) {
            return *kib / 1024.0;
        }
    }
    return fail("the system does not tell {}", field);
}

}  // namespace

Result<double> resident_mib() {
    return status_mib("VmRSS:");
}

Result<double> peak_resident_mib() {
    return status_mib("VmHWM:");
}

Result<> forget_peak() {
    // What the allocator keeps after it was freed is no longer held, and would hide what comes after.
    ::malloc_trim(0);
    return plainly(os::write_file("/proc/self/clear_refs", "5"));
}

}  // namespace tessolar::bench
