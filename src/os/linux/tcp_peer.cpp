#include "os/tcp_peer.h"

#include <unistd.h>

#include <fstream>
#include <optional>
#include <vector>

#include "base/text.h"
#include "os/file_system.h"
#include "os/linux/proc.h"

namespace tessolar::os {
namespace {

/// What the kernel's table of IPv4 connections says of one of them.
struct Socket {
    unsigned owner = 0;
    std::string inode;
};

std::optional<std::uint16_t> port_of(std::string_view address) {
    const auto colon = address.rfind(':');
    if (colon == std::string_view::npos) return std::nullopt;
    return parse_number<std::uint16_t>(address.substr(colon + 1), 16);
}

/// The connection from `from` to `to`, both on this computer. Columns: number, local and remote address, state, queues,
/// timer, retransmits, uid, time-out, inode.
std::optional<Socket> find_socket(std::uint16_t from, std::uint16_t to) {
    constexpr std::string_view established = "01";
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line);  // the heading
    while (std::getline(table, line)) {
        std::vector<std::string_view> columns;
        for (const auto column : split(line, ' ')) {
            if (!column.empty()) columns.push_back(column);
        }
        if (columns.size() < 10 || columns[3] != established) continue;
        if (port_of(columns[1]) != from || port_of(columns[2]) != to) continue;
        const auto owner = parse_number<unsigned>(columns[7]);
        if (owner) return Socket{.owner = *owner, .inode = std::string(columns[9])};
    }
    return std::nullopt;
}

/// The folder in /proc of a process of ours that holds the socket.
std::optional<Path> holder_of(const Socket& socket) {
    const auto processes = list_folder("/proc");
    if (!processes) return std::nullopt;
    const auto link_text = formatted("socket:[{}]", socket.inode);
    for (const auto& process : *processes) {
        if (!parse_number<unsigned>(process.name)) continue;
        const auto handles = list_folder(process.path / "fd");
        if (!handles) continue;  // another user's, or gone
        for (const auto& handle : *handles) {
            std::error_code unreadable;
            if (std::filesystem::read_symlink(handle.path, unreadable).native() == link_text) return process.path;
        }
    }
    return std::nullopt;
}

}  // namespace

Result<TcpPeer> loopback_peer(const TcpStream& stream) {
    const auto socket = find_socket(stream.peer_port(), stream.local_port());
    if (!socket) return fail("the system does not list the connection");
    if (socket->owner != getuid()) return TcpPeer{.is_our_user = false, .program = {}};

    const auto holder = holder_of(*socket);
    if (!holder) return fail("no process holds the connection");
    return TcpPeer{.is_our_user = true, .program = started_as(*holder).value_or("")};
}

}  // namespace tessolar::os
