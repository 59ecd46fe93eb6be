#include "profile/ChatToolBarView.h"

#include <utility>

#include "ui/Color.h"
#include "ui/TextField.h"

namespace profile {

ChatToolBarView::ChatToolBarView(const ui::Rect& frame) : ui::View(frame) {}

void ChatToolBarView::didCreate() {
    ui::View::didCreate();
    const ui::Rect area{0, 0, bounds().size.width, bounds().size.height};
    container_ = ui::View::make(area);
    container_->setAccessibilityIdentifier("chatInputContainer");
    addSubview(container_);
    textField_ = ui::TextField::make(area);
    textField_->setPlaceholder(kPlaceholder);
    textField_->setReturnKeyType(ui::TextInput::ReturnKeyType::Send);
    textField_->setBorderStyle(ui::TextField::BorderStyle::None);
    textField_->setBackgroundColor(ui::Color::white());
    // A borderless field draws its text from its very edge: a blank side view keeps the text
    // and the placeholder off the bar's left edge.
    textField_->setLeftView(ui::View::make(ui::Rect{0, 0, kTextInset, area.size.height}));
    textField_->setLeftViewMode(ui::TextField::ViewMode::Always);
    textField_->setAccessibilityIdentifier("chatTextField");
    textField_->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(sharedSelf<ChatToolBarView>()));
    container_->addSubview(textField_);
}

bool ChatToolBarView::textFieldShouldReturn(ui::TextField& field) {
    const std::string text = field.text();
    if (auto target = delegate_.lock()) target->sendText(text);
    field.setText("");
    // No: the field keeps the keyboard for the next line.
    return false;
}

bool ChatToolBarView::endEditing(bool force) {
    textField_->resignFirstResponder();
    container_->endEditing(force);
    return ui::View::endEditing(force);
}

}  // namespace profile
