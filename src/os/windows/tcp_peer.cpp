#include "os/tcp_peer.h"

// Winsock has to come before <windows.h>, and the table of connections after it.
#include <winsock2.h>

#include <iphlpapi.h>

#include <vector>

#include "os/windows/win32.h"

namespace tessolar::os {
namespace {

std::uint16_t port_of(DWORD network_order) {
    return ntohs(static_cast<u_short>(network_order));
}

/// The process that holds the connection from `from` to `to`, both on this computer.
Result<DWORD> holder_of(std::uint16_t from, std::uint16_t to) {
    std::vector<std::byte> table;
    ULONG size = 0;
    DWORD answer = ERROR_INSUFFICIENT_BUFFER;
    while (answer == ERROR_INSUFFICIENT_BUFFER) {
        table.resize(size);
        answer = GetExtendedTcpTable(table.data(), &size, FALSE, AF_INET, TCP_TABLE_OWNER_PID_CONNECTIONS, 0);
    }
    if (answer != NO_ERROR) return fail(error_from_code(static_cast<int>(answer)).text);

    const auto& connections = *reinterpret_cast<const MIB_TCPTABLE_OWNER_PID*>(table.data());
    for (DWORD index = 0; index < connections.dwNumEntries; ++index) {
        const auto& row = connections.table[index];
        if (row.dwState != MIB_TCP_STATE_ESTAB || port_of(row.dwLocalPort) != from || port_of(row.dwRemotePort) != to) {
            continue;
        }
        // 0 is the idle process, which holds no connection: the system does not know, as under Wine.
        if (row.dwOwningPid == 0) return fail("the system does not say which program holds the connection");
        return row.dwOwningPid;
    }
    return fail("the system does not list the connection");
}

}  // namespace

Result<TcpPeer> loopback_peer(const TcpStream& stream) {
    TRY_ASSIGN(const auto process_id, holder_of(stream.peer_port(), stream.local_port()));
    const auto process = owned(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id));
    if (!process) return fail(process.error().text);

    const auto theirs = user_of_process(raw(*process));
    const auto ours = user_of_process(GetCurrentProcess());
    if (!theirs || !ours) return fail((theirs ? ours : theirs).error().text);
    if (*theirs != *ours) return TcpPeer{.is_our_user = false, .program = {}};
    return TcpPeer{.is_our_user = true, .program = program_of_process(raw(*process)).value_or("")};
}

}  // namespace tessolar::os
