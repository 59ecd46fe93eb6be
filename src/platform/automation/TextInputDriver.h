#pragma once

#include <memory>
#include <string_view>

#include "automation/ViewRef.h"

namespace ui {
class View;
}  // namespace ui

namespace automation {

// Drives text inputs (TextField, TextView) the way a user does, through the
// same edit path as real typing: the delegate may refuse each change, and
// every accepted change sends the view's change events and notification.
// Each verb first gives the view the input focus (as a tap would) and
// answers false when it cannot take it or is not a text input. The view may
// be given by reference or by (shared) pointer.
class TextInputDriver {
public:
    // Types `text` one user-visible character at a time at the caret (a key
    // per character, so the delegate is asked once per character; refused
    // characters are dropped, as on a keyboard). "\n" into a field presses
    // the return key instead.
    static bool type(ViewRef<ui::View> view, std::string_view text);
    // Deletes the selection, or the character before the caret (a whole
    // user-visible character: a surrogate pair or an emoji sequence), `times`
    // times. Nothing happens, and nothing is asked, at the start of the text.
    static bool deleteBackward(ViewRef<ui::View> view, int times = 1);
    // Empties the input as a user deleting all of its text does: one change over the whole
    // text through the edit path, which the delegate may refuse. Answers false when the view
    // cannot take the focus.
    static bool clear(ViewRef<ui::View> view);
    // Pastes `text` over the selection as one change, when the view's
    // canPerformAction allows paste; hides the edit menu. Answers whether
    // the paste happened.
    static bool paste(ViewRef<ui::View> view, std::string_view text);
    // The return key: a field's shouldReturn (answered), a text view's "\n".
    static bool pressReturn(ViewRef<ui::View> view);
    // A long press on the input: the shared edit menu shows for it when it
    // allows any action. Answers whether the menu shows.
    static bool showEditMenu(ViewRef<ui::View> view);

    // Keyboard notifications as the system would post them when the
    // keyboard appears (will-change-frame, then will-show) or goes
    // (will-change-frame, then will-hide).
    static void showKeyboard(double height = 216, double duration = 0.25);
    static void hideKeyboard(double height = 216, double duration = 0.25);
};

}  // namespace automation
