#pragma once

// TaskScreens: what the task screens give the rest of the app, filled from the registration
// function: the interface layouts of the hall and of the room's task pop-ups, the task hall
// behind shell::TaskHallSeam (a new hall for every ask: the discovery tab keeps the one it was
// given) and the three pop-ups behind the room's seams (live::TaskListAlertSeam,
// MyTaskAlertSeam, SendTaskAlertSeam). reset() takes all of it out again. Main thread only.

namespace tasks {

class TaskScreens {
public:
    TaskScreens() = delete;

    static void registerAll();
    static void reset();
};

}  // namespace tasks
