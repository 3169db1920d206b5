#include "os/file.h"

#include "os/windows/win32.h"

namespace tessolar::os {

Result<FileReader, Error> FileReader::open(const Path& path) {
    TRY_ASSIGN(auto handle, open_handle(path, GENERIC_READ, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN));
    return FileReader(std::move(handle));
}

Result<void, Error> FileReader::seek(std::uint64_t offset) {
    LARGE_INTEGER distance{};
    distance.QuadPart = static_cast<LONGLONG>(offset);
    return checked(SetFilePointerEx(raw(handle_), distance, nullptr, FILE_BEGIN));
}

Result<std::uint64_t, Error> FileReader::size() const {
    LARGE_INTEGER size{};
    TRY(checked(GetFileSizeEx(raw(handle_), &size)));
    return static_cast<std::uint64_t>(size.QuadPart);
}

Result<FileWriter, Error> FileWriter::create(const Path& path) {
    // CREATE_ALWAYS would refuse a hidden file.
    TRY_ASSIGN(auto handle, open_handle(path, GENERIC_WRITE, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL));
    TRY(checked(SetEndOfFile(raw(handle))));
    return FileWriter(std::move(handle));
}

Result<void, Error> FileWriter::take_metadata_of(const FileReader& source) {
    FILETIME modified{};
    TRY(checked(GetFileTime(raw(source.handle_), nullptr, nullptr, &modified)));
    return checked(SetFileTime(raw(handle_), nullptr, nullptr, &modified));
}

Result<void, Error> FileWriter::flush() {
    return checked(FlushFileBuffers(raw(handle_)));
}

Result<void, Error> flush_file(const Path& path) {
    TRY_ASSIGN(const auto handle, open_handle(path, GENERIC_WRITE, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
    return checked(FlushFileBuffers(raw(handle)));
}

}  // namespace tessolar::os
