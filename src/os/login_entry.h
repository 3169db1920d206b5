#pragma once

#include <memory>
#include <string>

#include "base/path.h"
#include "base/result.h"

namespace tessolar::os {

/// The system's record that a program starts when the user logs in. Callable from any thread.
class LoginEntry {
public:
    virtual ~LoginEntry() = default;

    /// False also when the entry exists but the user has disabled it in the system's own list.
    [[nodiscard]] virtual Result<bool> login_entry_present() = 0;
    /// Writes the entry and enables it.
    virtual Result<> write_login_entry() = 0;
    /// An entry that does not exist counts as removed.
    virtual Result<> remove_login_entry() = 0;
};

struct LoginCommand {
    /// What the system's list of start-up programs calls it.
    std::string name;
    Path program;
    /// One word that needs no quoting.
    std::string argument;
};

/// A value of the registry's Run key on Windows. On Linux, a desktop entry in the folder "autostart" of
/// `config_home`, the user's configuration folder.
[[nodiscard]] std::unique_ptr<LoginEntry> system_login_entry(LoginCommand command, const Path& config_home);

}  // namespace tessolar::os
