#pragma once

// All three take a `Value`, a record, or anything else that a field can be (see json/record.h). A record's keys come
// in the order of its field list, an object's in byte order.

#include <string>
#include <utility>

#include "base/result.h"
#include "json/writer.h"

namespace tessolar::json {

/// One line without blanks, for requests, answers and events. Bytes that are not UTF-8 become U+FFFD.
template <class T>
std::string compact(const T& thing) {
    Writer writer(Writer::Layout::compact);
    writer.write(thing);
    return std::move(writer).text();
}

/// One member or element a line, indented by two blanks a level, with no line break at the end.
template <class T>
std::string pretty(const T& thing) {
    Writer writer(Writer::Layout::pretty);
    writer.write(thing);
    return std::move(writer).text();
}

/// The pretty form, to be stored. Fails for a path that is not valid Unicode, which would not be found again.
template <class T>
Result<std::string> file_text(const T& thing) {
    Writer writer(Writer::Layout::pretty);
    writer.write(thing);
    return std::move(writer).exact_text();
}

/// The same, handed to `sink` in pieces as it is written. Fails when a path was not valid Unicode, and what `sink` took
/// is then to be dropped.
template <class T>
Result<void> write_file_text(const T& thing, Writer::Sink sink) {
    Writer writer(Writer::Layout::pretty, std::move(sink));
    writer.write(thing);
    return std::move(writer).finish_exact();
}

}  // namespace tessolar::json
