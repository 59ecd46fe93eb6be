/*
 * Builds the boxed password entry over a hidden field and keeps the boxes in step with the field's
 * text. didCreate adds the field, observes its text-change notification and creates the boxes.
 * layoutSubviews sizes the boxes and records them in btns_, which refreshBoxes walks, so no box
 * shows a dot before the first layout. The delegate method filters every edit, and textDidChange
 * redraws the dots and hands the full text to the completion block.
 */
#include "widgets/CorePasswordView.h"

#include <algorithm>

#include "foundation/NotificationCenter.h"
#include "foundation/Utf16.h"
#include "ui/TextInputNotifications.h"

namespace widgets {

namespace {

// True for an empty text; the caller handles empty replacements before this runs.
bool allAsciiDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

CorePasswordView::CorePasswordView(const ui::Rect& frame) : ui::View(frame) {}

void CorePasswordView::didCreate() {
    ui::View::didCreate();
    tf_ = CorePasswordTF::make();
    tf_->setDelegate(weakSelf<CorePasswordView>());
    // A toolkit field does not take the focus when tapped: touches pass it by
    // and reach this view, whose touch begins the input.
    tf_->setUserInteractionEnabled(false);
    // Index 0 puts the field under the boxes added next; boxes() skips the field, since it is no
    // CorePasswordBtn.
    insertSubview(tf_, 0);

    std::weak_ptr<CorePasswordView> weak = weakSelf<CorePasswordView>();
    // The field posts itself as the notification's object, which is also its sender.
    const ui::TextField* field = tf_.get();
    textObservation_ = foundation::NotificationCenter::defaultCenter().addObserver(
        ui::kTextFieldTextDidChangeNotification, field, [weak](const foundation::Notification&) {
            if (auto self = weak.lock()) self->textDidChange();
        });

    // passwordLength_ starts at 0, so this call is not skipped and six boxes are added.
    setPasswordLength(kDefaultPasswordLength);
    layer()->setBorderWidth(0.5);
    layer()->setBorderColor(ui::Color::black().withAlpha(0.6));
    layer()->setCornerRadius(4);
}

void CorePasswordView::teardown() {
    textObservation_.remove();
    ui::View::teardown();
}

std::vector<std::shared_ptr<CorePasswordBtn>> CorePasswordView::boxes() const {
    std::vector<std::shared_ptr<CorePasswordBtn>> out;
    for (const auto& sub : subviews()) {
        if (auto box = std::dynamic_pointer_cast<CorePasswordBtn>(sub)) out.push_back(std::move(box));
    }
    return out;
}

void CorePasswordView::setPasswordLength(int64_t n) {
    n = std::max<int64_t>(n, 0);
    if (n == passwordLength_) return;
    // Going from 6 to 4 removes the fifth and sixth boxes; going from 4 to 6 appends two. btns_
    // keeps the old list until the next layout.
    const auto current = boxes();
    const auto have = static_cast<int64_t>(current.size());
    for (int64_t i = have; i < n; ++i) addSubview(CorePasswordBtn::make());
    for (int64_t i = n; i < have; ++i) current[static_cast<size_t>(i)]->removeFromSuperview();
    passwordLength_ = n;
}

std::string CorePasswordView::password() const { return tf_->text(); }

void CorePasswordView::beginInput() { tf_->becomeFirstResponder(); }

void CorePasswordView::endInput() { tf_->resignFirstResponder(); }

void CorePasswordView::clearPassword() {
    // A text set in code posts no notification: refresh here, without the block.
    tf_->setText("");
    refreshBoxes();
}

void CorePasswordView::layoutSubviews() {
    ui::View::layoutSubviews();
    btns_.clear();
    const ui::Size size = bounds().size;
    const double n = static_cast<double>(passwordLength_);
    for (const auto& sub : subviews()) {
        auto box = std::dynamic_pointer_cast<CorePasswordBtn>(sub);
        if (!box) continue;
        const double k = static_cast<double>(btns_.size());
        // Equal widths: with 300 pt and six boxes, box k sits at x 50k and is 50 wide.
        box->setFrame({k * size.width / n, 0, size.width / n, size.height});
        btns_.push_back(std::move(box));
    }
    tf_->setFrame(bounds());
}

void CorePasswordView::touchesBegan(const ui::TouchSet&) { beginInput(); }

bool CorePasswordView::textFieldShouldChangeCharacters(ui::TextField& field, foundation::Utf16Range range,
                                                       std::string_view replacement) {
    if (replacement.empty()) return true;
    if (!allAsciiDigits(replacement)) return false;
    // Digits are one UTF-16 unit each; the range is already clamped to the text.
    const auto kept = static_cast<int64_t>(field.textLength() - range.length);
    return kept + static_cast<int64_t>(replacement.size()) <= passwordLength_;
}

void CorePasswordView::refreshBoxes() {
    const size_t length = tf_->textLength();
    for (size_t i = 0; i < btns_.size(); ++i) {
        btns_[i]->setTitle(i < length ? std::optional<std::string>(kDot) : std::nullopt);
    }
}

void CorePasswordView::textDidChange() {
    refreshBoxes();
    const std::string text = tf_->text();
    // Without a block nothing happens here, and the keyboard stays up.
    if (static_cast<int64_t>(foundation::Utf16::length(text)) >= passwordLength_ && completeBlock_) {
        // Copied: the block may replace itself or release this view.
        auto keep = sharedSelf<CorePasswordView>();
        CompleteBlock block = completeBlock_;
        block(text);
        // The keyboard hides only after the block has run.
        endInput();
    }
}

}  // namespace widgets
