/*
 * Builds a text field whose right view is a title label sized to its text and raised one point,
 * and which refuses every edit-menu action.
 */
#include "widgets/QXTextField.h"

#include "ui/TextMeasurer.h"

namespace widgets {

QXTextField::QXTextField(const ui::Rect& frame) : ui::TextField(frame) {}

void QXTextField::setRightViewWithTitle(const std::string& title) {
    const ui::Font font = ui::Font::systemFont(kTitleFontSize);
    ui::TextMeasurer::Options options;
    options.lineBreakMode = ui::LineBreakMode::CharWrap;
    // The title is measured with character wrapping inside a 99 by 12 box, and the label is that
    // measured width plus 5 points wide.
    const ui::Rect measured =
        ui::TextMeasurer::boundingRect(title, font, {kTitleMaxWidth, kTitleMaxHeight}, options);
    auto label = ui::Label::make({0, 0, measured.width() + kTitleExtraWidth, kTitleHeight});
    label->setFont(font);
    label->setTextColor(ui::Color::black());
    label->setTextAlignment(ui::TextAlignment::Right);
    label->setText(title);
    setRightView(label);
    setRightViewMode(ViewMode::Always);
}

ui::Rect QXTextField::rightViewRectForBounds(const ui::Rect& bounds) const {
    ui::Rect rect = ui::TextField::rightViewRectForBounds(bounds);
    rect.origin.y -= 1;
    return rect;
}

// Answering false for every action leaves the edit menu with no items.
bool QXTextField::canPerformAction(EditAction) { return false; }

}  // namespace widgets
