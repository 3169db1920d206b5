/*
 * Turns the name that the runtime keeps for a type into a readable one where the compiler's ABI
 * header is at hand.
 */
#include "os/introspection.h"

#include <cstdlib>
#include <memory>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#endif

namespace tessolar::os {

std::string type_name(const std::type_info& type) {
#if __has_include(<cxxabi.h>)
    // The demangler allocates its text with `malloc`, hence `free`. Null means that it failed, and
    // the raw name is answered.
    const std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                          std::free);
    if (readable) return readable.get();
#endif
    return type.name();
}

}  // namespace tessolar::os
