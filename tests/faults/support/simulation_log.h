#pragma once

#include <string>
#include <vector>

#include "base/guarded.h"

namespace tessolar::test::simulation {

/// What happened in one run, a line a step, for a person who replays a failing seed. Any thread may add to it.
class Log {
public:
    void add(std::string line) { lines_.lock()->push_back(std::move(line)); }

    [[nodiscard]] std::string text() const {
        std::string text;
        for (const auto& line : *lines_.lock()) text += line + "\n";
        return text;
    }

private:
    Guarded<std::vector<std::string>> lines_;
};

}  // namespace tessolar::test::simulation
