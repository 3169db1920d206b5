#include "overlay/tree/path.h"

#include <utility>

#include "base/unicode.h"

namespace tessolar::overlay {

ElementPath path_to_child(ElementPath parent, PathStep child) {
    parent.push_back(std::move(child));
    return parent;
}

std::string_view without_state(std::string_view name) {
    return name.substr(0, name.find(", "));
}

std::string element_key_name(ControlType control_type, std::string_view name) {
    constexpr std::size_t most_utf16_units = 80;
    if (PathStep{control_type}.is_row()) name = without_state(name);

    std::string key_name;
    std::size_t units = 0;
    for (const char32_t character : to_characters(first_characters(name, most_utf16_units))) {
        units += character > 0xFFFF ? 2 : 1;
        if (units > most_utf16_units) break;
        append_character(key_name, character);
    }
    return key_name;
}

}  // namespace tessolar::overlay
