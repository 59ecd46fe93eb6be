/*
 * Sets up the hidden password field: a number pad, clear text, marked secret, and an edit menu
 * without paste or selection.
 */
#include "widgets/CorePasswordTF.h"

namespace widgets {

CorePasswordTF::CorePasswordTF(const ui::Rect& frame) : ui::TextField(frame) {
    setKeyboardType(KeyboardType::NumberPad);
    setTextColor(ui::Color::clear());
    setSecret(true);
}

bool CorePasswordTF::canPerformAction(EditAction action) {
    switch (action) {
        case EditAction::Paste:
        case EditAction::Select:
        case EditAction::SelectAll:
            return false;
        default:
            // Every other action is decided by the base field.
            return ui::TextField::canPerformAction(action);
    }
}

}  // namespace widgets
