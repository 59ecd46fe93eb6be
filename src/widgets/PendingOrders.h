#pragma once

// PendingOrders: the orders whose request of one kind is out (a want mark, a cancel, a delete).
// A list row's button asks start() with the order's id and sends only on true; the request's
// reply blocks call finish(). A second tap on the same order meanwhile then sends nothing, while
// the other orders' buttons stay free.
//
// A plain value; main thread only.

#include <set>
#include <string>

namespace tasks {

class PendingOrders {
public:
    // True, and the order counted as out, when no request of it is; false while one is.
    bool start(const std::string& taskId) { return ids_.insert(taskId).second; }
    // Its reply came, whatever it said.
    void finish(const std::string& taskId) { ids_.erase(taskId); }
    bool contains(const std::string& taskId) const { return ids_.contains(taskId); }
    const std::set<std::string>& ids() const { return ids_; }

private:
    std::set<std::string> ids_;
};

}  // namespace tasks
