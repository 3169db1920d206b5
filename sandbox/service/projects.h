#pragma once

#include <list>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "sandbox/service/model.h"

namespace tessolar::sandbox {

/// Every project, behind one lock. It is taken before the locks of the accounts, the storage and the relay.
class Projects {
public:
    /// A project that nobody else can touch while this lives.
    class Held {
    public:
        Held(std::unique_lock<std::mutex> lock, Project& project) : lock_(std::move(lock)), project_(&project) {}
        Project& operator*() const { return *project_; }
        Project* operator->() const { return project_; }

    private:
        std::unique_lock<std::mutex> lock_;
        Project* project_;
    };

    std::string add(const Account& owner, std::string_view name);
    void remove(const Account& who, std::string_view project_id);
    [[nodiscard]] std::vector<Project> all() const;

    Held hold(std::string_view project_id);
    /// Throws a `Refusal` unless the account has at least this role. To an outsider the project does not exist.
    Held hold(std::string_view project_id, const Account& who, Role needed);

private:
    mutable std::mutex mutex_;
    std::list<Project> projects_;
};

}  // namespace tessolar::sandbox
