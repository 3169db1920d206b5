/*
 * Remembers a variable's value on construction, changes it, and puts the old value back on
 * destruction. Scopes for the same name have to end in reverse order.
 */
#pragma once

#include "os/environment.h"

namespace tessolar::test {

/// Sets or removes an environment variable until the scope ends.
class [[nodiscard]] ScopedVariable {
public:
    ScopedVariable(std::string name, std::optional<std::string_view> value)
        : name_(std::move(name)), before_(os::environment_variable(name_)) {
        os::set_environment_variable(name_, value);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;
    ~ScopedVariable() { os::set_environment_variable(name_, before_); }

private:
    // Must stay declared before before_, whose initialiser reads it.
    std::string name_;
    std::optional<std::string> before_;
};

}  // namespace tessolar::test
