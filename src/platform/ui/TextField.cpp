/*
 * Implements a one-line text field's side-view placement, focus changes, keyboard-replacement
 * views and user-edit events. Side views get frames computed from the bounds and show per their
 * mode, which depends on isEditing, so focus changes re-run layout. Gaining focus builds one
 * container holding the accessory and input views at the window's bottom and records it in a
 * shared slot. Every way of losing focus removes it through that slot. User edits and clearing go
 * through the delegate, then send EditingChanged and post the change notification.
 */
#include "ui/TextField.h"

#include "foundation/NotificationCenter.h"
#include "ui/EditMenu.h"
#include "ui/TextInputNotifications.h"

namespace ui {

namespace {

// Names for the debug dump; a value outside the enum gets an empty name.
const char* borderName(TextField::BorderStyle s) {
    switch (s) {
        case TextField::BorderStyle::None: return "none";
        case TextField::BorderStyle::Line: return "line";
        case TextField::BorderStyle::Bezel: return "bezel";
        case TextField::BorderStyle::RoundedRect: return "rounded";
    }
    return "";
}

// Wraps the text in double quotes without escaping any quotes inside it.
std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// The container of the input views on screen and the field they belong to (one first responder
// at a time). The field is known by its address: inside its teardown weak references to it have
// expired already.
struct ShownInputViews {
    const TextField* field = nullptr;
    std::weak_ptr<View> container;
};

// One slot for the whole process, shared by every field.
ShownInputViews& shownInputViews() {
    static ShownInputViews shown;
    return shown;
}

// A frame height of zero or less counts as unset, e.g. an input view with a zero-height frame gets
// 216.
double heightOr(const std::shared_ptr<View>& view, double fallback) {
    const double height = view->frame().height();
    return height > 0 ? height : fallback;
}

}  // namespace

TextField::TextField(const Rect& frame) : Control(frame) {}

// --- side views -------------------------------------------------------------

void TextField::setLeftView(std::shared_ptr<View> view) {
    // Setting the same view again is a no-op, so it is not removed and re-added.
    if (leftView_ == view) return;
    // The old view is removed only while it is still this field's subview, so one moved elsewhere
    // stays in its new parent.
    if (leftView_ && leftView_->superview().get() == this) leftView_->removeFromSuperview();
    leftView_ = std::move(view);
    if (leftView_) addSubview(leftView_);
    // Placed now rather than at the next layout, so frame and hidden state are right at once.
    placeSideViews();
}

void TextField::setRightView(std::shared_ptr<View> view) {
    if (rightView_ == view) return;
    if (rightView_ && rightView_->superview().get() == this) rightView_->removeFromSuperview();
    rightView_ = std::move(view);
    if (rightView_) addSubview(rightView_);
    placeSideViews();
}

void TextField::setLeftViewMode(ViewMode m) {
    leftViewMode_ = m;
    placeSideViews();
}

void TextField::setRightViewMode(ViewMode m) {
    rightViewMode_ = m;
    placeSideViews();
}

Rect TextField::leftViewRectForBounds(const Rect& bounds) const {
    if (!leftView_) return {};
    const Size s = leftView_->bounds().size;
    // Centred vertically at the left edge: bounds 200 x 30 and a 20 x 20 view give x 0, y 5.
    return {bounds.minX(), bounds.minY() + (bounds.height() - s.height) / 2, s.width, s.height};
}

Rect TextField::rightViewRectForBounds(const Rect& bounds) const {
    if (!rightView_) return {};
    const Size s = rightView_->bounds().size;
    // Same bounds and view give x 200 - 20 = 180, y 5.
    return {bounds.maxX() - s.width, bounds.minY() + (bounds.height() - s.height) / 2, s.width, s.height};
}

Rect TextField::textRectForBounds(const Rect& bounds) const {
    double left = bounds.minX();
    double right = bounds.maxX();
    // Hidden side views do not narrow the text: with both 20-point views shown in 200-point
    // bounds, the text gets x 20 and width 160.
    if (leftView_ && sideViewShows(leftViewMode_)) left = leftViewRectForBounds(bounds).maxX();
    if (rightView_ && sideViewShows(rightViewMode_)) right = rightViewRectForBounds(bounds).minX();
    // Clamped so overlapping side views in a narrow field give width 0, not a negative width.
    return {left, bounds.minY(), std::max(0.0, right - left), bounds.height()};
}

bool TextField::sideViewShows(ViewMode mode) const {
    switch (mode) {
        case ViewMode::Never: return false;
        case ViewMode::Always: return true;
        // isEditing needs both the editing flag and first-responder status.
        case ViewMode::WhileEditing: return isEditing();
        case ViewMode::UnlessEditing: return !isEditing();
    }
    return false;
}

void TextField::placeSideViews() {
    // Frames are set even for hidden views, so they are already in place when their mode shows
    // them.
    const Rect b = bounds();
    if (leftView_) {
        leftView_->setHidden(!sideViewShows(leftViewMode_));
        leftView_->setFrame(leftViewRectForBounds(b));
    }
    if (rightView_) {
        rightView_->setHidden(!sideViewShows(rightViewMode_));
        rightView_->setFrame(rightViewRectForBounds(b));
    }
}

void TextField::layoutSubviews() {
    Control::layoutSubviews();
    placeSideViews();
}

// --- first responder --------------------------------------------------------

bool TextField::canBecomeFirstResponder() const { return isEnabled() && window() != nullptr; }

bool TextField::becomeFirstResponder() {
    // Already focused answers yes without asking the delegate again or repeating the events.
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    // Keeps the field alive through delegate callbacks and actions, and is the notification's
    // object.
    auto keep = sharedSelf<TextField>();
    if (auto d = delegate(); d && !d->textFieldShouldBeginEditing(*this)) return false;
    if (!Control::becomeFirstResponder()) return false;
    // Set only after the responder chain accepted, so a refusal leaves the field not editing.
    editing_ = true;
    // setText sends no events, so clearing on begin fires no EditingChanged.
    if (clearsOnBeginEditing_ && !text().empty()) setText("");
    // Side views with an editing-dependent mode must be shown or hidden anew.
    setNeedsLayout();
    // Shown before the delegate and observers hear of the change, so they already find the
    // container in the window.
    showInputViews();
    if (auto d = delegate()) d->textFieldDidBeginEditing(*this);
    sendActionsForControlEvents(ControlEvent::EditingDidBegin);
    foundation::NotificationCenter::defaultCenter().post(kTextFieldTextDidBeginEditingNotification, keep);
    return true;
}

bool TextField::resignFirstResponder() {
    // Not focused counts as resigned; the delegate is not asked.
    if (!isFirstResponder()) return true;
    auto keep = sharedSelf<TextField>();
    // A delegate refusal keeps the focus and the input views.
    if (auto d = delegate(); d && !d->textFieldShouldEndEditing(*this)) return false;
    if (!Control::resignFirstResponder()) return false;
    editing_ = false;
    hideInputViews();
    unmarkText();
    // Only a menu aimed at this field is hidden; another view's menu stays.
    if (EditMenu::shared().targetView().get() == this) EditMenu::shared().hide();
    setNeedsLayout();
    if (auto d = delegate()) d->textFieldDidEndEditing(*this);
    sendActionsForControlEvents(ControlEvent::EditingDidEnd);
    foundation::NotificationCenter::defaultCenter().post(kTextFieldTextDidEndEditingNotification, keep);
    return true;
}

// A forced loss of focus: no delegate questions, actions or notifications, only the input views
// go.
void TextField::forgetFirstResponder() {
    // Read before the base call, which clears first-responder status.
    const bool hadFocus = isFirstResponder();
    Control::forgetFirstResponder();
    if (hadFocus) hideInputViews();
}

void TextField::showInputViews() {
    // Removes this field's earlier container first, so repeated calls do not stack containers.
    hideInputViews();
    auto win = window();
    if (!win || (!inputView_ && !inputAccessoryView_)) return;
    const Rect bounds = win->bounds();
    const double accessoryHeight = inputAccessoryView_ ? heightOr(inputAccessoryView_, kDefaultAccessoryHeight) : 0;
    const double inputHeight = inputView_ ? heightOr(inputView_, kDefaultInputViewHeight) : 0;
    // E.g. a 480-point-tall window, an accessory without height (44) and an input view without
    // height (216) give a 260-point container at y 220, with the input view at y 44 inside it.
    const double height = accessoryHeight + inputHeight;
    auto container = View::make({bounds.minX(), bounds.maxY() - height, bounds.width(), height});
    container->setAccessibilityIdentifier(kInputViewsId);
    if (inputAccessoryView_) {
        inputAccessoryView_->setFrame({0, 0, bounds.width(), accessoryHeight});
        container->addSubview(inputAccessoryView_);
    }
    if (inputView_) {
        inputView_->setFrame({0, accessoryHeight, bounds.width(), inputHeight});
        container->addSubview(inputView_);
    }
    // Added last, so it stands in front of the window's other subviews.
    win->addSubview(container);
    shownInputViews() = {this, container};
}

void TextField::hideInputViews() {
    auto& shown = shownInputViews();
    // Does nothing unless the recorded container belongs to this field, so a field cannot remove
    // another's views.
    if (shown.field != this) return;
    auto container = shown.container.lock();
    // The slot is cleared before removal, so any re-entry during removal finds nothing to hide.
    shown = {};
    if (container) container->removeFromSuperview();
}

// --- editing ----------------------------------------------------------------

bool TextField::shouldChangeText(foundation::Utf16Range range, std::string_view replacement) {
    auto d = delegate();
    // Without a delegate every edit is allowed.
    return !d || d->textFieldShouldChangeCharacters(*this, range, replacement);
}

void TextField::textDidChangeByUser() {
    auto keep = sharedSelf<TextField>();
    sendActionsForControlEvents(ControlEvent::EditingChanged);
    foundation::NotificationCenter::defaultCenter().post(kTextFieldTextDidChangeNotification, keep);
}

bool TextField::pressReturn() {
    auto keep = sharedSelf<TextField>();
    auto d = delegate();
    // Without a delegate the answer is yes; the field does not resign itself here.
    const bool answer = !d || d->textFieldShouldReturn(*this);
    if (answer) sendActionsForControlEvents(ControlEvent::EditingDidEndOnExit);
    return answer;
}

bool TextField::clearText() {
    // The delegate is asked even when the field is already empty; an empty field then answers yes
    // with no events.
    if (auto d = delegate(); d && !d->textFieldShouldClear(*this)) return false;
    if (text().empty()) return true;
    // Clearing is a user edit without a delegate question of its own.
    setText("");
    textDidChangeByUser();
    return true;
}

// --- dumps ------------------------------------------------------------------

void TextField::appendDebugProperties(DebugProperties& out) const {
    Control::appendDebugProperties(out);
    out.emplace_back("font", font_.describe());
    // Colour and border are listed only when they differ from their defaults.
    if (!(textColor_ == Color::black())) out.emplace_back("color", textColor_.describe());
    if (borderStyle_ != BorderStyle::None) out.emplace_back("border", borderName(borderStyle_));
    if (!placeholder_.empty()) out.emplace_back("placeholder", quoted(placeholder_));
    if (secureTextEntry_) out.emplace_back("secure", "1");
    if (isSecret()) out.emplace_back("secret", "1");
    if (isFirstResponder()) out.emplace_back("editing", "1");
}

}  // namespace ui
