#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/result.h"
#include "engine/answer_head.h"
#include "json/value.h"
#include "os/process.h"

namespace tessolar::engine {

/// The command's name, then its arguments.
using Arguments = std::vector<std::string>;

/// An engine process in serve mode, which answers one JSON line with another. It ends with its session.
class ServeSession {
public:
    ServeSession(Path program, std::shared_ptr<os::Child> child);
    ServeSession(const ServeSession&) = delete;
    ServeSession& operator=(const ServeSession&) = delete;
    ~ServeSession();

    [[nodiscard]] const Path& program() const { return program_; }
    [[nodiscard]] os::Child& child() const { return *child_; }

    /// Blocks until the answer comes or the process ends. Its text still holds the request's id. A session that has
    /// failed is of no further use.
    Result<Answer> serve_request(const Arguments& arguments);

private:
    Result<AnswerText> read_answer();

    Path program_;
    std::shared_ptr<os::Child> child_;
    std::uint64_t last_id_ = 0;
};

}  // namespace tessolar::engine
