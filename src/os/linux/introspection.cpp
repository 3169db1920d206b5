#include "os/introspection.h"

#include <link.h>
#include <sys/utsname.h>

#include <cstring>
#include <span>
#include <string_view>

#include "os/environment.h"

namespace tessolar::os {

namespace {

/// Each note is a header, a name and a content, the last two padded to four bytes.
std::string find_build_id(std::string_view notes) {
    const auto padded = [](std::size_t size) { return (size + 3) / 4 * 4; };
    for (ElfW(Nhdr) header{}; notes.size() >= sizeof header;) {
        std::memcpy(&header, notes.data(), sizeof header);
        const auto content = sizeof header + padded(header.n_namesz);
        const auto end = content + padded(header.n_descsz);
        if (end > notes.size()) break;
        if (header.n_type == NT_GNU_BUILD_ID) return std::string(notes.substr(content, header.n_descsz));
        notes.remove_prefix(end);
    }
    return {};
}

LoadedModule describe_module(const dl_phdr_info& info) {
    LoadedModule module{.file = info.dlpi_name};
    for (const auto& segment : std::span(info.dlpi_phdr, info.dlpi_phnum)) {
        const std::uint64_t start = info.dlpi_addr + segment.p_vaddr;
        if (segment.p_type == PT_LOAD) {
            // Segments are listed in ascending order.
            if (module.size == 0) module.start = start;
            module.size = start + segment.p_memsz - module.start;
        } else if (segment.p_type == PT_NOTE && module.build_id.empty()) {
            // NOLINTNEXTLINE(performance-no-int-to-ptr): the loader gives addresses as numbers.
            module.build_id = find_build_id({reinterpret_cast<const char*>(start), segment.p_memsz});
        }
    }
    return module;
}

}  // namespace

std::vector<LoadedModule> loaded_modules() {
    std::vector<LoadedModule> modules;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t /*size*/, void* found) {
            static_cast<std::vector<LoadedModule>*>(found)->push_back(describe_module(*info));
            return 0;
        },
        &modules);
    // The loader has no name for the program itself.
    if (!modules.empty()) modules.front().file = program_path().value_or("");
    return modules;
}

std::string system_version() {
    utsname system{};
    return uname(&system) == 0 ? system.release : "";
}

}  // namespace tessolar::os
