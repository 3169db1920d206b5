#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "sandbox/service/http.h"
#include "sandbox/service/model.h"

namespace tessolar::sandbox {

/// The live-work rooms, one for each project. A peer keeps telling its presence, a JSON value that the relay does
/// not look into, and hears everyone's in return. May be used from any thread.
class Relay {
public:
    /// Gives a pass that admits this computer to the project's room.
    std::string issue_pass(std::string_view project_id, const Device& device, Role role);

    void set_room(std::string_view project_id, const Room& room);
    [[nodiscard]] Room room(std::string_view project_id);

    /// Handlers for requests with a "room" param and a pass.
    Response info(const Request& request);
    Response sync(Request& request);
    Response leave(const Request& request);

private:
    struct Peer {
        std::string room;
        std::string id;
        std::string name;
        Role role = Role::member;
        std::size_t color = 0;
        std::string presence_json = "null";
        std::chrono::steady_clock::time_point gone_at = std::chrono::steady_clock::time_point::max();
    };
    struct OpenRoom {
        std::string version_id;
        std::int64_t seq = 0;
        std::map<std::string, Peer> peers;  ///< By id.
    };

    [[nodiscard]] const Peer& admitted(const Request& request) const;
    /// Drops the peers that fell silent; with the last one goes the epoch.
    OpenRoom& tidied(std::string_view project_id);
    static Response describe(const OpenRoom& room);

    std::mutex mutex_;
    std::map<std::string, Peer> passes_;  ///< By the value of the Authorization header.
    std::map<std::string, OpenRoom> rooms_;
};

}  // namespace tessolar::sandbox
