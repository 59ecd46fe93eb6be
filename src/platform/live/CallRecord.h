#pragma once

#include <string>
#include <vector>

namespace livevideo {

// The calls a scripted double received, in order, as "name" or "name argument" texts.
class CallRecord {
public:
    void add(const std::string& name, const std::string& argument = "");
    const std::vector<std::string>& calls() const { return calls_; }
    // How many calls had this name.
    int count(const std::string& name) const;
    void clear() { calls_.clear(); }

private:
    std::vector<std::string> calls_;
};

}  // namespace livevideo
