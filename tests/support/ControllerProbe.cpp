/*
 * A test view controller that counts its loads and appends lifecycle events as "name.event" to a
 * log, when one is set.
 */
#include "support/ControllerProbe.h"

#include "ui/NavigationController.h"

namespace qvtest {

void ControllerProbe::viewDidLoad() {
    ++loads_;
    if (auto nav = navigationController()) {
        // This holds only if the controller is both the top and the visible controller at load
        // time.
        topWhenLoaded_ = nav->topViewController().get() == this && nav->visibleViewController().get() == this;
    }
    if (log_) log_->push_back(name_ + ".load");
}

void ControllerProbe::viewDidDisappear(bool animated) {
    std::string event = "didDisappear";
    // The suffixes tell a pop from its parent apart from a dismissal.
    if (isMovingFromParentViewController()) event += "(moving)";
    if (isBeingDismissed()) event += "(dismissed)";
    note(event, animated);
}

// The animated flag is not recorded.
void ControllerProbe::note(const std::string& event, bool) {
    if (log_) log_->push_back(name_ + "." + event);
}

}  // namespace qvtest
