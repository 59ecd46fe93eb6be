#pragma once

#include <memory>
#include <vector>

#include "ui/TextInput.h"

namespace ui {

class View;

// The one edit menu of the app (cut, copy, paste, select...), shown over the
// input a user long-presses. Nothing is drawn; tests read whether it shows,
// for which view and with which actions.
//
// showFor asks the view's canPerformAction for every action, in the order
// of TextInput::EditAction; the menu shows only when at least one is allowed
// (an override that hides the menu while asked wins). It hides again when
// hidden in code, when its view resigns the first responder or goes away.
class EditMenu {
public:
    static EditMenu& shared();

    // Answers whether the menu shows afterwards. Views that are not text
    // inputs get no menu.
    bool showFor(const std::shared_ptr<View>& view);
    void hide();
    void setMenuVisible(bool visible);
    bool isMenuVisible() const;
    // The view the menu shows for (null while hidden).
    std::shared_ptr<View> targetView() const;
    // The actions offered (empty while hidden).
    std::vector<TextInput::EditAction> actions() const;

private:
    EditMenu() = default;

    std::weak_ptr<View> target_;
    std::vector<TextInput::EditAction> actions_;
    bool visible_ = false;
};

}  // namespace ui
