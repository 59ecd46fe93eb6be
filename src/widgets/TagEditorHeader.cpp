/*
 * Adds the shared tag-editor header to a view: a label spanning the screen width less the inset,
 * with a 1-pt line at y 41 drawn by the shell's line helper. Both are sized from the main screen's
 * width, not the view's.
 */
#include "widgets/TagEditorHeader.h"

#include "shell/ColorHex.h"
#include "shell/ToolMethod.h"
#include "ui/Screen.h"

namespace widgets {

std::shared_ptr<ui::Label> TagEditorHeader::add(const std::shared_ptr<ui::View>& view,
                                                const std::string& text) {
    const double screenWidth = ui::Screen::main().bounds().width();
    auto label = ui::Label::make({kInset, 0, screenWidth - kInset, kHeight});
    label->setFont(ui::Font::systemFont(kFontSize));
    label->setTextAlignment(ui::TextAlignment::Left);
    label->setTextColor(shell::ColorHex::hexStringToColor(kTextHex));
    label->setText(text);
    view->addSubview(label);
    shell::ToolMethod::drawLineWithFrame({0, kHeight, screenWidth, 1}, view, lineColor());
    return label;
}

}  // namespace widgets
