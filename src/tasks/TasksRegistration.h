#pragma once

// What the want-order screens give the app, registered once before the first screen by the
// composition root (app/AppRegistration): the task hall and the room's task pop-ups
// (TaskScreens), an order's detail behind TaskDetailSeam, the publish menu's order form, and the
// viewers' and hosts' order lists with their rows and the refund request. resetAll() takes out
// what registerAll() put in, but for the registries themselves. Main thread only.
namespace tasks {

class TasksRegistration {
public:
    TasksRegistration() = delete;

    static void registerAll();
    static void resetAll();
};

}  // namespace tasks
