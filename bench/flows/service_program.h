#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/result.h"
#include "os/process.h"
#include "service/client.h"

namespace tessolar::bench {

/// Someone signed in on one device.
struct Device {
    std::string email;
    std::string token;
};

/// The sandbox's stand-in service, run as a program of its own on loopback, as the sandbox runs it. It ends with the
/// object, asked to stop first so that it removes the contents it kept.
class ServiceProgram {
public:
    /// Starts the program that was built beside this one.
    static Result<ServiceProgram> start();

    [[nodiscard]] const std::string& origin() const { return origin_; }

    /// Signs one more device in, as the web application would, making the account when it is new.
    Result<Device> sign_in(std::string_view email, std::string_view name) const;
    /// The owner adds someone to the project as a member.
    Result<> add_member(const Device& owner, std::string_view project_id, std::string_view email) const;
    /// Where anyone fetches a committed content with GET, and its uploader sends it with PUT.
    [[nodiscard]] std::string content_url(std::string_view project_id, std::string_view sha256) const;

private:
    [[nodiscard]] service::ApiClient client(const std::string& authorization) const;

    /// Asks the program to stop, and ends it when it does not.
    struct StopGently {
        void operator()(os::Child* program) const;
    };

    std::string origin_;
    std::unique_ptr<os::Child, StopGently> program_;
};

}  // namespace tessolar::bench
