#include "sandbox/engine/digests.h"

#include <chrono>
#include <fstream>
#include <map>
#include <stdexcept>
#include <vector>

#include "sandbox/common/crypto.h"
#include "sandbox/common/files.h"

namespace tessolar::sandbox::engine {
namespace {

namespace fs = std::filesystem;

/// What a file looked like when it was read.
struct Look {
    std::uintmax_t size = 0;
    fs::file_time_type time;

    bool operator==(const Look&) const = default;
};

Look look_at(const fs::path& file) {
    return {fs::file_size(file), fs::last_write_time(file)};
}

/// A file's time tells a change apart only from what happened at least this long before it was read: another write
/// within the same tick of the file system's clock leaves the time as it was.
constexpr auto settled = std::chrono::seconds(2);

bool has_settled(const Look& look) {
    return fs::file_time_type::clock::now() - look.time >= settled;
}

struct Remembered {
    Look look;
    Digest digest;
};

}  // namespace

Digest digest_of(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::vector<char> buffer(std::size_t{256} * 1024);
    Sha256 hash;
    std::uint64_t size = 0;
    while (stream.read(buffer.data(), std::ssize(buffer)).gcount() > 0) {
        const auto count = static_cast<std::size_t>(stream.gcount());
        hash.add({buffer.data(), count});
        size += count;
    }
    if (!stream.eof()) throw std::runtime_error("cannot read " + to_utf8(file));
    return {hash.finish(), size};
}

Digest remembered_digest_of(const fs::path& file) {
    // Commands run one at a time, and the memory lasts as long as the process.
    static std::map<fs::path, Remembered> remembered;
    const auto key = fs::absolute(file).lexically_normal();
    const auto before = look_at(key);
    if (const auto found = remembered.find(key); found != remembered.end() && found->second.look == before) {
        return found->second.digest;
    }

    auto digest = digest_of(key);
    // A file that changed while it was read, or may change unseen, is read again next time.
    if (has_settled(before) && look_at(key) == before) {
        remembered.insert_or_assign(key, Remembered{before, digest});
    } else {
        remembered.erase(key);
    }
    return digest;
}

}  // namespace tessolar::sandbox::engine
