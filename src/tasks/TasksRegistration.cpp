#include "tasks/TasksRegistration.h"

#include "shell/ScreenRegistry.h"
#include "shell/TaskDetailSeam.h"
#include "tasks/EditTaskViewController.h"
#include "tasks/HostCell.h"
#include "tasks/HostViewController.h"
#include "tasks/RefundViewController.h"
#include "tasks/TaskDetailViewController.h"
#include "tasks/TaskScreens.h"
#include "tasks/ViewerCell.h"
#include "tasks/ViewerHeaderView.h"
#include "tasks/ViewerViewController.h"

namespace tasks {

void TasksRegistration::registerAll() {
    using shell::ScreenRegistry;
    // A want order's detail, which the home list's hot orders open.
    shell::TaskDetailSeam::setFactory(
        [](const TaskInfo& order) { return TaskDetailViewController::initWithTaskInfo(order); });
    // The task hall, and the room's task pop-ups (the host's list, the viewer's card and form).
    TaskScreens::registerAll();
    // The publish menu's want-order entry: the form.
    ScreenRegistry::setFactory(ScreenRegistry::kEditTask, [] { return EditTaskViewController::make(); });
    // The order lists of viewers and hosts, which the Mine tab opens, with the layouts of
    // their header, rows and the refund request.
    ScreenRegistry::setFactory(ScreenRegistry::kViewer, [] { return ViewerViewController::make(); });
    ScreenRegistry::setFactory(ScreenRegistry::kHost, [] { return HostViewController::make(); });
    ViewerHeaderView::registerLayout();
    HostCell::registerLayout();
    ViewerCell::registerLayout();
    RefundViewController::registerLayout();
}

void TasksRegistration::resetAll() {
    shell::TaskDetailSeam::reset();
    TaskScreens::reset();
    ViewerHeaderView::unregisterLayout();
    HostCell::unregisterLayout();
    ViewerCell::unregisterLayout();
    RefundViewController::unregisterLayout();
}

}  // namespace tasks
