#pragma once

#include <string>
#include <vector>

namespace im {

// One recorded call: the operation's name and its text arguments, for test assertions.
struct ImCall {
    std::string op;
    std::vector<std::string> args;

    bool operator==(const ImCall&) const = default;
};

}  // namespace im
