/*
 * Simulates a user editing text. Each verb first calls focus, which casts the view to TextInput
 * and makes it first responder. Changes then go through TextInput::replace on the current
 * selection, so the delegate checks and change events run just as they do for real typing. Return
 * into a TextField goes to its pressReturn instead of inserting a line break. The keyboard verbs
 * only post their two notifications in the system's order, with no view involved.
 */
#include "automation/TextInputDriver.h"

#include <algorithm>
#include <string>

#include "automation/Pace.h"
#include "foundation/Utf16.h"
#include "ui/EditMenu.h"
#include "ui/KeyboardNotification.h"
#include "ui/TextField.h"
#include "ui/TextInput.h"
#include "ui/TextInputNotifications.h"
#include "ui/View.h"

namespace automation {

using namespace ui;

using foundation::Utf16;
using foundation::Utf16Range;

namespace {

// Null when the view is not a TextInput or refuses first responder; a view that already holds it
// is not asked again.
TextInput* focus(ViewRef<View> view) {
    auto* input = dynamic_cast<TextInput*>(view.get());
    if (!input) return nullptr;
    if (!view->isFirstResponder() && !view->becomeFirstResponder()) return nullptr;
    return input;
}

}  // namespace

bool TextInputDriver::type(ViewRef<View> view, std::string_view text) {
    TextInput* input = focus(view);
    if (!input) return false;
    // One key per user-visible character, each found by looking only at what follows it, so a
    // long text costs its length and not its square. A stop of the process ends the typing.
    for (std::size_t at = 0; at < text.size() && !Pace::isInterrupted();) {
        // Byte length of the first user-visible character of what is left. The floor of 1 keeps
        // the loop moving even when the helper answers 0.
        const std::size_t n = std::max<std::size_t>(1, Utf16::firstCharacterBytes(text.substr(at)));
        const std::string_view ch = text.substr(at, n);
        at += n;
        // Only a newline into a TextField becomes a return press; into any other input it is
        // inserted like any other character.
        if (ch == "\n") {
            if (auto* field = dynamic_cast<TextField*>(view.get())) {
                field->pressReturn();
                continue;
            }
        }
        // The answer of replace is ignored: a refused character is simply not typed, and typing
        // goes on with the next one.
        input->replace(input->selectedRange(), ch);
    }
    return true;
}

bool TextInputDriver::deleteBackward(ViewRef<View> view, int times) {
    TextInput* input = focus(view);
    if (!input) return false;
    for (int i = 0; i < times; ++i) {
        const Utf16Range selection = input->selectedRange();
        // A non-empty selection is removed in one press, as backspace over a selection does.
        if (selection.length > 0) {
            input->replace(selection, "");
            continue;
        }
        // At the start of the text the loop stops without asking the delegate, and any remaining
        // presses are dropped.
        if (selection.location == 0) break;
        const std::string before = Utf16::prefix(input->text(), selection.location);
        // Locations are UTF-16 units: keep is the length of the whole-character prefix within
        // location-1 units. For example, a caret at 5 after a surrogate pair at 3..4 gives keep 3,
        // so 2 units are deleted.
        const std::size_t keep = Utf16::length(Utf16::prefixKeepingCharacters(before, selection.location - 1));
        input->replace({keep, selection.location - keep}, "");
    }
    return true;
}

bool TextInputDriver::clear(ViewRef<View> view) {
    TextInput* input = focus(view);
    if (!input) return false;
    // Length is counted in UTF-16 units, the unit of replace ranges. An already empty input gets
    // no change and no delegate call, yet still answers true.
    const std::size_t length = Utf16::length(input->text());
    if (length > 0) input->replace({0, length}, "");
    return true;
}

bool TextInputDriver::paste(ViewRef<View> view, std::string_view text) {
    TextInput* input = focus(view);
    if (!input) return false;
    // Read before the menu is hidden, so the menu hides whether or not paste is allowed.
    const bool allowed = input->canPerformAction(TextInput::EditAction::Paste);
    EditMenu::shared().hide();
    if (!allowed) return false;
    return input->replace(input->selectedRange(), text);
}

bool TextInputDriver::pressReturn(ViewRef<View> view) {
    TextInput* input = focus(view);
    if (!input) return false;
    // A field answers with its own return handling; other inputs get "\n" at the caret.
    if (auto* field = dynamic_cast<TextField*>(view.get())) return field->pressReturn();
    return input->replace(input->selectedRange(), "\n");
}

bool TextInputDriver::showEditMenu(ViewRef<View> view) {
    if (!focus(view)) return false;
    return EditMenu::shared().showFor(view.shared());
}

void TextInputDriver::showKeyboard(double height, double duration) {
    const auto info = KeyboardNotification::showing(height, duration);
    info.post(kKeyboardWillChangeFrameNotification);
    info.post(kKeyboardWillShowNotification);
}

void TextInputDriver::hideKeyboard(double height, double duration) {
    const auto info = KeyboardNotification::hiding(height, duration);
    info.post(kKeyboardWillChangeFrameNotification);
    info.post(kKeyboardWillHideNotification);
}

}  // namespace automation
