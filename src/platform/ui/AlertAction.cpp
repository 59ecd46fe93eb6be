/*
 * Runs the button's tap handler.
 */
#include "ui/AlertAction.h"

namespace ui {

void AlertAction::run() {
    // Runs a copy of the handler, if one was given, passing this action.
    if (auto handler = handler_) handler(*this);
}

}  // namespace ui
