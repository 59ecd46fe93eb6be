/*
 * Keeps a text view's focus changes, edit hooks and placeholder label in step. Each focus change
 * runs in order: the delegate may refuse, the base View switches the responder, then the delegate
 * hears of it and a notification posts with the view as its object. User edits ask the delegate
 * first and report afterwards, while text set in code only refreshes the placeholder.
 */
#include "ui/TextView.h"

#include <algorithm>

#include "foundation/NotificationCenter.h"
#include "ui/EditMenu.h"
#include "ui/TextInputNotifications.h"

namespace ui {

TextView::TextView(const Rect& frame) : View(frame) {}

void TextView::setFont(const Font& font) {
    font_ = font;
    if (placeholderLabel_) placeholderLabel_->setFont(font);
}

Rect TextView::textRect() const {
    const Rect r = bounds().inset(kTextInsets);
    // Clamps each side at zero: a view 8 points wide, less 5 on each side, would be -2 wide, so
    // the width becomes 0.
    return {r.origin, {std::max(0.0, r.width()), std::max(0.0, r.height())}};
}

void TextView::setEditable(bool on) {
    editable_ = on;
    // A view that is still selectable keeps focus, because canBecomeFirstResponder accepts
    // selectable views even when editing is off.
    if (!on && isFirstResponder() && !selectable_) resignFirstResponder();
}

void TextView::setPlaceholder(std::string placeholder) {
    placeholder_ = std::move(placeholder);
    if (!placeholderLabel_) {
        const Rect b = bounds();
        // For a 200 by 50 view the label frame is x 10, y 0, 200 wide and 30 high.
        placeholderLabel_ = Label::make({10, 0, b.width(), std::min(b.height(), 30.0)});
        placeholderLabel_->setTextColor(Color::lightGray());
        placeholderLabel_->setFont(font_);
        addSubview(placeholderLabel_);
    }
    placeholderLabel_->setText(placeholder_);
    updatePlaceholder();
}

void TextView::updatePlaceholder() {
    if (placeholderLabel_) placeholderLabel_->setHidden(!text().empty());
}

// --- first responder --------------------------------------------------------

bool TextView::canBecomeFirstResponder() const { return (editable_ || selectable_) && window() != nullptr; }

bool TextView::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    // This strong reference keeps the view alive through the delegate callbacks and also serves as
    // the notification's object.
    auto keep = sharedSelf<TextView>();
    if (auto d = delegate(); d && !d->textViewShouldBeginEditing(*this)) return false;
    if (!View::becomeFirstResponder()) return false;
    if (auto d = delegate()) d->textViewDidBeginEditing(*this);
    foundation::NotificationCenter::defaultCenter().post(kTextViewTextDidBeginEditingNotification, keep);
    return true;
}

bool TextView::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    auto keep = sharedSelf<TextView>();
    if (auto d = delegate(); d && !d->textViewShouldEndEditing(*this)) return false;
    if (!View::resignFirstResponder()) return false;
    // These steps run only after the base resign succeeds. The shared edit menu is hidden only
    // when it targets this view.
    unmarkText();
    if (EditMenu::shared().targetView().get() == this) EditMenu::shared().hide();
    if (auto d = delegate()) d->textViewDidEndEditing(*this);
    foundation::NotificationCenter::defaultCenter().post(kTextViewTextDidEndEditingNotification, keep);
    return true;
}

// --- editing ----------------------------------------------------------------

bool TextView::shouldChangeText(foundation::Utf16Range range, std::string_view replacement) {
    auto d = delegate();
    // Without a delegate, every edit is allowed.
    return !d || d->textViewShouldChangeText(*this, range, replacement);
}

void TextView::textDidChangeByUser() {
    auto keep = sharedSelf<TextView>();
    updatePlaceholder();
    if (auto d = delegate()) d->textViewDidChange(*this);
    foundation::NotificationCenter::defaultCenter().post(kTextViewTextDidChangeNotification, keep);
}

void TextView::textDidChangeInCode() { updatePlaceholder(); }

// --- dumps ------------------------------------------------------------------

void TextView::appendDebugProperties(DebugProperties& out) const {
    View::appendDebugProperties(out);
    out.emplace_back("font", font_.describe());
    // Only values that differ from the defaults are listed, except the font.
    if (!(textColor_ == Color::black())) out.emplace_back("color", textColor_.describe());
    if (!editable_) out.emplace_back("editable", "0");
    if (isSecret()) out.emplace_back("secret", "1");
    if (isFirstResponder()) out.emplace_back("editing", "1");
}

}  // namespace ui
