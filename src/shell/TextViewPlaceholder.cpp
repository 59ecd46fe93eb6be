/*
 * Forwards each placeholder call straight to the text view, which owns the placeholder text and
 * label and keeps the label's visibility in step with its own text; nothing is stored here.
 */
#include "shell/TextViewPlaceholder.h"

#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/TextView.h"

namespace shell {

void TextViewPlaceholder::setPlaceholder(ui::TextView& view, const std::string& placeholder) {
    view.setPlaceholder(placeholder);
}

const std::string& TextViewPlaceholder::placeholder(const ui::TextView& view) {
    return view.placeholder();
}

void TextViewPlaceholder::setFont(ui::TextView& view, const ui::Font& font) {
    view.setFont(font);
}

const std::shared_ptr<ui::Label>& TextViewPlaceholder::placeholderLabel(const ui::TextView& view) {
    return view.placeholderLabel();
}

}  // namespace shell
