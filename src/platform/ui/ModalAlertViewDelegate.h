#pragma once

namespace ui {

class ModalAlertView;

// Told which button of a ModalAlertView the user tapped (from 0, in the
// order the titles were given), after the alert has closed.
class ModalAlertViewDelegate {
public:
    virtual ~ModalAlertViewDelegate() = default;
    virtual void alertViewClickedButtonAtIndex(ModalAlertView& alert, long buttonIndex) = 0;
};

}  // namespace ui
