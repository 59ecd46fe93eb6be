#pragma once

// WantToggle: the want mark of the lists of want orders (the home list's hot orders, the task
// hall). A tap on an order's mark sends "/confined/wantAndCancelTask" {taskId, isWant = not
// marked}; while that request runs, further taps on the same order send nothing, so a double
// tap cannot toggle the mark back. The answer is the mark sent and the order's new count, which
// every row of that order takes (the server may list an order twice), whatever the rows showed
// meanwhile: the rows end as the server has it.
//
// A list screen owns one (make()); the reply reaches the screen's blocks only while the toggle
// lives, so a screen that has gone hears nothing. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "api/ApiTypes.h"
#include "foundation/Object.h"
#include "models/tasks/TaskInfo.h"
#include "ui/IndexPath.h"
#include "widgets/PendingOrders.h"

namespace tasks {

class WantToggle : public foundation::Object {
public:
    // The order's id, the mark sent and the order's new count.
    using Marked =
        std::function<void(const std::string& taskId, bool isWant, std::int64_t reservationCount)>;

    static std::shared_ptr<WantToggle> make() { return foundation::Object::create<WantToggle>(); }

    // Sends the toggle of `order`; null (nothing sent) while one runs for it. Either block runs
    // once, after the order has left running().
    api::Task toggle(const TaskInfo& order, Marked marked, api::FailureBlock failed);
    // The orders whose toggle runs.
    const std::set<std::string>& running() const { return running_.ids(); }

    // Every row of `taskId` in `rows` (section 0) takes the mark and the count; answers the
    // rows changed.
    static std::vector<ui::IndexPath> apply(std::vector<TaskInfo>& rows, const std::string& taskId,
                                            bool isWant, std::int64_t reservationCount);

private:
    PendingOrders running_;
};

}  // namespace tasks
