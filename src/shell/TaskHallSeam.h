#pragma once

#include "shell/ScreenSeam.h"

namespace shell {

// The task hall (it loads its own content); the task screens fill it.
struct TaskHallSeam : ScreenSeam<TaskHallSeam> {
    static constexpr const char* kScreen = "TaskHallViewController";
};

}  // namespace shell
