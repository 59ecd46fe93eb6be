/*
 * Registers the interface layouts of the hall and of the room's task pop-ups, then installs a
 * factory behind each of four seams, so every ask through a seam builds a new hall or pop-up.
 * reset() works in the reverse order: it empties the seams first and only then unregisters the
 * layouts.
 */
#include "tasks/TaskScreens.h"

#include "shell/RoomTaskCardPopup.h"
#include "shell/RoomTaskFormPopup.h"
#include "shell/RoomTaskListPopup.h"
#include "shell/TaskHallSeam.h"
#include "tasks/ChooseChannelButton.h"
#include "tasks/MyTaskAlert.h"
#include "tasks/SendTaskAlert.h"
#include "tasks/SortButton.h"
#include "tasks/TaskHallCell.h"
#include "tasks/TaskHallHeaderView.h"
#include "tasks/TaskHallViewController.h"
#include "tasks/TaskListAlertCell.h"
#include "tasks/TaskListAlertTopView.h"
#include "tasks/TaskListAlertView.h"

namespace tasks {

void TaskScreens::registerAll() {
    SortButton::registerLayout();
    ChooseChannelButton::registerLayout();
    TaskHallHeaderView::registerLayout();
    TaskHallCell::registerLayout();
    TaskListAlertTopView::registerLayout();
    TaskListAlertCell::registerLayout();
    MyTaskAlert::registerLayout();
    SendTaskAlert::registerLayout();
    // Every layout is registered before any factory goes in, so anything a seam builds from here
    // on finds its layout already in the registry.
    shell::TaskHallSeam::setFactory([] { return TaskHallViewController::make(); });
    live::TaskListAlertSeam::setFactory([] { return TaskListAlertView::make(); });
    live::MyTaskAlertSeam::setFactory([] { return MyTaskAlert::load(); });
    live::SendTaskAlertSeam::setFactory([] { return SendTaskAlert::load(); });
}

// The seams are emptied before the layouts go, so no factory is left in place after its layouts
// are gone.
void TaskScreens::reset() {
    shell::TaskHallSeam::reset();
    live::TaskListAlertSeam::reset();
    live::MyTaskAlertSeam::reset();
    live::SendTaskAlertSeam::reset();
    SortButton::unregisterLayout();
    ChooseChannelButton::unregisterLayout();
    TaskHallHeaderView::unregisterLayout();
    TaskHallCell::unregisterLayout();
    TaskListAlertTopView::unregisterLayout();
    TaskListAlertCell::unregisterLayout();
    MyTaskAlert::unregisterLayout();
    SendTaskAlert::unregisterLayout();
}

}  // namespace tasks
