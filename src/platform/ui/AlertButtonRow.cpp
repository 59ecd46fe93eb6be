/*
 * Decides whether two alert buttons fit side by side.
 */
#include "ui/AlertButtonRow.h"

#include "ui/Label.h"
#include "ui/TextMeasurer.h"

namespace ui {

bool AlertButtonRow::sideBySide(const std::vector<std::shared_ptr<Button>>& buttons, double cardWidth) {
    if (buttons.size() != 2) return false;
    // For a card 270 wide, each title must measure at most 135 minus 16, or 119. A missing title
    // counts as empty.
    const double room = cardWidth / 2 - 2 * kTitleMargin;
    for (const auto& button : buttons) {
        const std::string title = button->titleForState(ControlState::Normal).value_or("");
        if (TextMeasurer::size(title, button->titleLabel()->font()).width > room) return false;
    }
    return true;
}

}  // namespace ui
