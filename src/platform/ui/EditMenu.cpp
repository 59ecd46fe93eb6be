/*
 * Keeps the state of one process-wide edit menu: the view it shows for, held weakly, and the edit
 * actions that view allows.
 */
#include "ui/EditMenu.h"

#include "ui/View.h"

namespace ui {

EditMenu& EditMenu::shared() {
    // A function-local static, created on first use.
    static EditMenu menu;
    return menu;
}

bool EditMenu::showFor(const std::shared_ptr<View>& view) {
    auto* input = dynamic_cast<TextInput*>(view.get());
    if (!input) {
        // A view that is not a text input also hides a menu already shown for another view.
        hide();
        return false;
    }
    // Shown first so that an override hiding the menu while asked is heard.
    target_ = view;
    visible_ = true;
    actions_.clear();
    std::vector<TextInput::EditAction> allowed;
    for (auto action : {TextInput::EditAction::Cut, TextInput::EditAction::Copy, TextInput::EditAction::Paste,
                        TextInput::EditAction::Select, TextInput::EditAction::SelectAll,
                        TextInput::EditAction::Delete}) {
        if (input->canPerformAction(action)) allowed.push_back(action);
    }
    if (!visible_ || allowed.empty()) {
        hide();
        return false;
    }
    actions_ = std::move(allowed);
    return true;
}

void EditMenu::hide() {
    visible_ = false;
    target_.reset();
    actions_.clear();
}

void EditMenu::setMenuVisible(bool visible) {
    if (!visible) {
        hide();
    } else if (!target_.expired()) {
        // Reshowing needs a live target, and hide resets the target, so after a hide only showFor
        // brings the menu back.
        visible_ = true;
    }
}

// A target that has been destroyed reads as hidden without any call to hide.
bool EditMenu::isMenuVisible() const { return visible_ && !target_.expired(); }

std::shared_ptr<View> EditMenu::targetView() const { return isMenuVisible() ? target_.lock() : nullptr; }

std::vector<TextInput::EditAction> EditMenu::actions() const {
    return isMenuVisible() ? actions_ : std::vector<TextInput::EditAction>{};
}

}  // namespace ui
