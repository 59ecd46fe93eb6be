/*
 * Records calls as flat texts and counts them by their leading name.
 */
#include "live/CallRecord.h"

namespace livevideo {

void CallRecord::add(const std::string& name, const std::string& argument) {
    calls_.push_back(argument.empty() ? name : name + " " + argument);
}

int CallRecord::count(const std::string& name) const {
    int n = 0;
    for (const auto& call : calls_) {
        // The name must match exactly or be followed by a space, so count("seek") skips "seeker
        // 1".
        if (call == name || call.rfind(name + " ", 0) == 0) ++n;
    }
    return n;
}

}  // namespace livevideo
