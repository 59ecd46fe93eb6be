/*
 * Builds a white dialog whose size and body depend on an integer alert type and whose bottom row
 * has one button per entry of info.titles. The constructor only sizes and styles the frame.
 * didCreate builds the body and then the buttons; the builders use weakSelf and sharedSelf, which
 * the constructor does not. Button taps are routed by tag to the cancel, enter, assessment,
 * feedback or live-task blocks. The star view and the text views record the score and text those
 * blocks receive.
 */
#include "widgets/HintAlertView.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "foundation/Utf16.h"
#include "shell/ColorHex.h"
#include "shell/ImageViewAvatar.h"
#include "shell/TextViewPlaceholder.h"
#include "shell/ToolMethod.h"
#include "ui/AttributedString.h"
#include "ui/Button.h"
#include "ui/Control.h"
#include "ui/Font.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TextView.h"
#include "widgets/QFStarRateView.h"
#include "widgets/QFStarRateViewDelegate.h"

namespace live {

namespace {

// Turns the hex colour strings used throughout into colours.
ui::Color hex(const char* text) { return shell::ColorHex::hexStringToColor(text); }

std::string valueOr(const std::optional<std::string>& value) { return value.value_or(std::string()); }

// `line` in `font` and the dark colour, with the first occurrence of `amount` in the theme red
// (and in `amountFont` when given). An empty amount colours nothing.
ui::AttributedString amountLine(const std::string& line, const std::string& amount, const ui::Font& font,
                                std::optional<ui::Font> amountFont = std::nullopt) {
    // The whole line is coloured dark first, then only the amount is recoloured; a null amountFont
    // keeps the amount in the base font.
    ui::AttributedString text(line, {font, hex(HintAlertView::kDarkText), std::nullopt});
    if (!amount.empty()) {
        ui::TextAttributes red;
        red.color = hex(HintAlertView::kThemeRed);
        red.font = amountFont;
        text.addAttributesToFirstOccurrence(amount, red);
    }
    return text;
}

}  // namespace

// kQuestion and any unknown type get 280 x 130. Every body is laid out against the size returned
// here, and the buttons sit kButtonBottomOffset above its bottom.
ui::Size HintAlertView::sizeForType(int type) {
    switch (type) {
        case kMessage: return {280, 175};
        case kTicket: return {280, 200};
        case kTaskNotice: return {280, 205};
        case kEvaluation: return {285, 345};
        case kTaskCancel: return {280, 210};
        case kReport: return {280, 175};
        default: return {280, 130};
    }
}

std::shared_ptr<HintAlertView> HintAlertView::hintAlertWithInfo(const HintAlertInfo& info, int alertType,
                                                                 Block cancelAction, Block enterAction) {
    return foundation::Object::create<HintAlertView>(info, alertType, std::move(cancelAction),
                                                     std::move(enterAction));
}

HintAlertView::HintAlertView(HintAlertInfo info, int alertType, Block cancelAction, Block enterAction)
    : ui::View(ui::Rect{{0, 0}, sizeForType(alertType)}),
      info_(std::move(info)),
      alertType_(alertType),
      cancelAction_(std::move(cancelAction)),
      enterAction_(std::move(enterAction)) {
    setBackgroundColor(ui::Color::white());
    layer()->setCornerRadius(kCornerRadius);
    setClipsToBounds(true);
    layer()->setBorderWidth(0);
}

void HintAlertView::didCreate() {
    ui::View::didCreate();
    switch (alertType_) {
        case kQuestion: buildQuestion(); break;
        case kMessage: buildMessage(); break;
        case kTicket: buildTicket(); break;
        case kTaskNotice: buildTaskNotice(); break;
        case kEvaluation: buildEvaluation(); break;
        case kTaskCancel: buildTaskCancel(); break;
        case kReport: buildReport(); break;
        // An unknown type gets an empty body, but its buttons are still built.
        default: break;
    }
    buildButtons();
}

std::shared_ptr<ui::Label> HintAlertView::addLabel(const ui::Rect& frame, const std::string& text, double fontSize,
                                                   const char* color, bool centred) {
    auto label = ui::Label::make(frame);
    label->setText(text);
    label->setFont(ui::Font::systemFont(fontSize));
    label->setTextColor(hex(color));
    if (centred) label->setTextAlignment(ui::TextAlignment::Center);
    addSubview(label);
    // Every body label is kept in bodyLabels_ and returned, so callers can place the next view
    // from its frame.
    bodyLabels_.push_back(label);
    return label;
}

std::shared_ptr<ui::TextView> HintAlertView::addTextView(const ui::Rect& frame, double borderWidth,
                                                         const char* placeholder) {
    auto view = ui::TextView::make(frame);
    view->layer()->setBorderWidth(borderWidth);
    view->layer()->setBorderColor(hex(kGreyText));
    shell::TextViewPlaceholder::setPlaceholder(*view, placeholder);
    // This dialog is the delegate of both the report and the evaluation text views, so one
    // textViewDidChange serves both.
    view->setDelegate(weakSelf<HintAlertView>());
    addSubview(view);
    return view;
}

void HintAlertView::buildQuestion() {
    const ui::Size size = bounds().size;
    // Spans the full width and everything above the button row.
    addLabel({0, 0, size.width, size.height - kButtonBottomOffset}, valueOr(info_.title), 15, kDarkText, true);
}

void HintAlertView::buildMessage() {
    const double width = bounds().size.width - 40;
    const std::string content = valueOr(info_.content);
    // The height is measured for the width less 20 on each side. titleLabel_ is set only here, so
    // setUpContent affects only the message type.
    const double height = shell::ToolMethod::getHeightWithText(content, width, ui::Font::systemFont(15));
    titleLabel_ = addLabel({20, 20, width, height}, content, 15, kDarkText, false);
    titleLabel_->setNumberOfLines(0);
}

void HintAlertView::buildTicket() {
    const double width = bounds().size.width;
    auto heading = addLabel({0, 20, width, 25}, valueOr(info_.title), 16, kDarkText, true);
    // Each label hangs from the previous one's bottom edge, with a fixed gap.
    auto prompt = addLabel({0, heading->frame().maxY() + 10, width, 15}, kTicketPrompt, 12, kDarkText, true);
    const std::string line = std::string(kTicketFormat) + valueOr(info_.ticket);
    auto price = addLabel({0, prompt->frame().maxY() + 20, width, 15}, line, 13, kDarkText, true);
    // "门票:" stays small and dark; the price after it is larger and red.
    ui::AttributedString text(line, {ui::Font::systemFont(13), hex(kDarkText), std::nullopt});
    // Ranges count UTF-16 units, so the prefix is measured the same way. The red range covers
    // everything after "门票:" and is empty when info.ticket is empty.
    const std::size_t prefix = foundation::Utf16::length(kTicketFormat);
    text.addAttributes({ui::Font::systemFont(15), hex(kThemeRed), std::nullopt},
                       {prefix, foundation::Utf16::length(line) - prefix});
    price->setAttributedText(text);
}

void HintAlertView::buildTaskNotice() {
    const double width = bounds().size.width;
    // A missing taskInfo becomes a default TaskInfo, and each text then shows as empty.
    const tasks::TaskInfo task = info_.taskInfo.value_or(tasks::TaskInfo{});
    auto avatar = ui::ImageView::make({90, 22, 33, 33});
    addSubview(avatar);
    shell::ImageViewAvatar::setHeader(avatar, valueOr(task.savatar));
    const double nameX = avatar->frame().maxX() + 5;
    auto name = addLabel({nameX, 0, width - nameX, 20}, valueOr(task.sname), 14, kDarkText, false);
    // Centred on the avatar: the avatar spans y 22 to 55, so the name's centre is at 38.5.
    name->setCenter({name->center().x, avatar->center().y});

    const std::string amount = valueOr(task.quenvoxAmt);
    const std::string reward = std::string(kRewardPrefix) + amount + kAmountSuffix;
    auto rewardLabel = addLabel({0, avatar->frame().maxY() + 20, width, 25}, reward, 14, kDarkText, true);
    // The attributed text replaces the plain text addLabel set, keeping the same string.
    rewardLabel->setAttributedText(amountLine(reward, amount, ui::Font::systemFont(14)));
    addLabel({0, rewardLabel->frame().maxY() + 10, width, 25}, std::string(kContentPrefix) + valueOr(task.taskContent),
             12, kGreyText, true);
}

void HintAlertView::buildEvaluation() {
    const ui::Size size = bounds().size;
    const tasks::TaskInfo task = info_.taskInfo.value_or(tasks::TaskInfo{});
    const std::string amount = valueOr(task.quenvoxAmt);
    const std::string reward = std::string(kLiveRewardPrefix) + amount + kAmountSuffix;
    auto rewardLabel = addLabel({0, 15, size.width, 20}, reward, 19, kDarkText, true);
    rewardLabel->setAttributedText(amountLine(reward, amount, ui::Font::systemFont(19)));
    auto prompt = addLabel({0, rewardLabel->frame().maxY() + 15, size.width, 15}, kEvaluatePrompt, 14, kDarkText, true);

    const double starCaptionWidth = shell::ToolMethod::getLabelWidthWithString(kStarCaption, 14);
    auto starCaption =
        addLabel({15, prompt->frame().maxY() + 20, starCaptionWidth, 15}, kStarCaption, 14, kDarkText, false);
    // The caption's width is measured so the stars start right after it and run to 15 from the
    // right edge.
    const double starX = starCaption->frame().maxX();
    starView_ = widgets::QFStarRateView::make({starX, 0, size.width - 15 - starX, 22}, kStarCount);
    starView_->setCenter({starView_->center().x, starCaption->center().y});
    // Set before the delegate is attached, so this full score is never reported. starCount_ stays
    // empty, and the assessment reports kNoScore, until the user moves the stars.
    starView_->setScorePercent(1);
    starView_->setAllowIncompleteStar(true);
    starView_->setHasAnimation(true);
    starDelegate_ = std::make_shared<widgets::QFStarRateViewDelegate>();
    // A weak capture: the star view's delegate does not keep the dialog alive.
    starDelegate_->starRateViewScroePercentDidChange = [weak = weakSelf<HintAlertView>()](widgets::QFStarRateView&,
                                                                                          double percent) {
        if (auto self = weak.lock()) self->starRateViewScoreChanged(percent);
    };
    starView_->setDelegate(starDelegate_);
    addSubview(starView_);

    const double textCaptionWidth = shell::ToolMethod::getLabelWidthWithString(kTextCaption, 14);
    auto textCaption =
        addLabel({15, starCaption->frame().maxY() + 20, textCaptionWidth, 15}, kTextCaption, 14, kDarkText, false);
    const double textTop = textCaption->frame().maxY() + 5;
    // For 285 x 345: the reward ends at 35, the prompt at 65, the star caption at 100 and the text
    // caption at 135. The text view therefore starts at 140 and is 345 − 90 − 135 = 120 tall, and
    // the counter sits at 265.
    assessTextView_ = addTextView({15, textTop, size.width - 30, size.height - 90 - textCaption->frame().maxY()},
                                  0.5, kEvaluatePlaceholder);
    textLenghLabel_ = addLabel({15, assessTextView_->frame().maxY() + 5, size.width - 30, 15}, "0/200", 14,
                               kDarkText, false);
    textLenghLabel_->setTextAlignment(ui::TextAlignment::Right);
}

void HintAlertView::buildTaskCancel() {
    const double width = bounds().size.width;
    const tasks::TaskInfo task = info_.taskInfo.value_or(tasks::TaskInfo{});
    auto heading = addLabel({0, 15, width, 20}, kCancelHeading, 20, kDarkText, true);
    struct Row {
        const char* caption;
        std::string value;
        bool toRightEdge;
        double gapAbove;
    };
    const Row rows[] = {
        {"主题", valueOr(task.taskTitle), false, 20},
        {"内容", valueOr(task.taskContent), true, 15},
        {"奖励", valueOr(task.quenvoxAmt) + kAmountSuffix, true, 15},
    };
    // With the heading ending at 35, the rows start at 55, 85 and 115: each row's gap is added to
    // the previous caption's bottom.
    double top = heading->frame().maxY();
    for (const auto& row : rows) {
        top += row.gapAbove;
        const double captionWidth = shell::ToolMethod::getLabelWidthWithString(row.caption, 13);
        auto caption = addLabel({15, top, captionWidth, 15}, row.caption, 13, kGreyText, false);
        const double valueX = caption->frame().maxX() + 5;
        const double valueWidth =
            row.toRightEdge ? width - 10 - valueX : shell::ToolMethod::getLabelWidthWithString(row.value, 13);
        addLabel({valueX, top, valueWidth, 15}, row.value, 13, kDarkText, false);
        top = caption->frame().maxY();
    }
}

void HintAlertView::buildReport() {
    const double width = bounds().size.width;
    textView_ = addTextView({15, 15, width - 30, 90}, 1, kReportPlaceholder);
    // Starts at x 0 but is width − 30 wide and right-aligned, so its right edge lines up with the
    // text view's.
    textLenghLabel_ = addLabel({0, textView_->frame().maxY(), width - 30, 15}, "0/200", 12, kDarkText, false);
    textLenghLabel_->setTextAlignment(ui::TextAlignment::Right);
}

void HintAlertView::buildButtons() {
    const std::size_t n = info_.titles.size();
    // With no titles there are no buttons, and none of the blocks can be reached by a tap.
    if (n == 0) return;
    const ui::Size size = bounds().size;
    // n + 1 equal gaps, before, between and after the buttons: with a width of 280, two titles and
    // a gap of 20, each button is (280 − 60) / 2 = 110 wide.
    const double w = (size.width - kButtonGap * static_cast<double>(n + 1)) / static_cast<double>(n);
    auto self = sharedSelf<HintAlertView>();
    for (std::size_t i = 0; i < n; ++i) {
        auto button = ui::Button::make(ui::Button::Type::Custom);
        button->setFrame(
            {kButtonGap + static_cast<double>(i) * (w + kButtonGap), size.height - kButtonBottomOffset, w, kButtonHeight});
        button->setTitle(info_.titles[i]);
        button->setTitleColor(hex(kDarkText));
        button->titleLabel()->setFont(ui::Font::systemFont(kButtonFontSize));
        button->layer()->setCornerRadius(kCornerRadius);
        button->setClipsToBounds(true);
        button->layer()->setBorderWidth(1);
        button->layer()->setBorderColor(hex(kDarkText));
        // buttonAction maps these tags: the first is cancel, the second is enter, and any later
        // one is the live-task notice.
        button->setTag(kButtonTagBase + static_cast<long>(i));
        button->addTarget(self, &HintAlertView::buttonAction, ui::ControlEvent::TouchUpInside);
        addSubview(button);
        buttons_.push_back(button);
    }
}

void HintAlertView::setUpContent(const std::string& text) {
    // Only the message type sets titleLabel_; for every other type the call does nothing.
    if (titleLabel_) titleLabel_->setText(text);
}

void HintAlertView::buttonAction(ui::Control& sender) {
    // Editing ends before any callback runs.
    endEditing(true);
    // The callbacks may drop the last hold on the dialog (closing its presenter).
    auto keep = sharedSelf<HintAlertView>();
    const long tag = sender.tag();
    // The first button runs both the cancel and the assessment blocks, in that order. The
    // assessment gets kNoScore if the stars were never moved, and the last text textViewDidChange
    // saw.
    if (tag == kButtonTagBase) {
        if (cancelAction_) cancelAction_();
        if (assessAction_) assessAction_(starCount_.value_or(kNoScore), assessContent_);
    } else if (tag == kButtonTagBase + 1) {
        if (enterAction_) enterAction_();
        if (feedbackBlock_) {
            // The feedback block gets the report text view's text, or nullopt for types without
            // one.
            feedbackBlock_(textView_ ? std::optional<std::string>(textView_->text()) : std::nullopt);
        }
    } else if (liveTaskNotiBlock_) {
        liveTaskNotiBlock_();
    }
}

void HintAlertView::starRateViewScoreChanged(double percent) {
    // The star view reports the value as it was given; a score is never below zero.
    const double score = std::clamp(percent * kStarFactor, 0.0, 100.0);
    char text[16];
    std::snprintf(text, sizeof text, "%.0f", score);
    starCount_ = text;
}

void HintAlertView::textViewDidChange(ui::TextView& view) {
    // Cut to kTextLimit UTF-16 units, so the counter below never shows more than the limit.
    if (foundation::Utf16::length(view.text()) > kTextLimit) {
        view.setText(foundation::Utf16::prefix(view.text(), kTextLimit));
    }
    const std::size_t length = foundation::Utf16::length(view.text());
    if (textLenghLabel_) textLenghLabel_->setText(std::to_string(length) + "/" + std::to_string(kTextLimit));
    // Set from whichever text view changed, the report view included.
    assessContent_ = view.text();
}

}  // namespace live
