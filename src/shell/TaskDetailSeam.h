#pragma once

#include "shell/ScreenSeam.h"

namespace tasks {
struct TaskInfo;
}

namespace shell {

// The detail screen of one want order; the task screens fill it.
struct TaskDetailSeam : ScreenSeam<TaskDetailSeam, const tasks::TaskInfo&> {
    static constexpr const char* kScreen = "TaskDetailViewController";
};

}  // namespace shell
