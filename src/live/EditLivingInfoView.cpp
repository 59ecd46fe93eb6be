/*
 * Builds one row of the live-info editing card, selected by infoType: a switch row, optionally
 * with a password field, a tags row, a channel row or an amount row. infoViewWithFrame stores the
 * tags and row type, lays out that row's controls and sets its border lines. currentValue later
 * reads the row's choice back, or refuses with a toast. Controls call back into the row through
 * weak references, so a freed row ignores late taps, menu picks and the channel request's reply.
 */
#include "live/EditLivingInfoView.h"

#include <utility>

#include "api/WebClient.h"
#include "foundation/Utf16.h"
#include "shell/BaseViewController.h"
#include "shell/ColorHex.h"
#include "shell/ToolMethod.h"
#include "shell/ViewFrameChange.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/GraphicsContext.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/NavigationController.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/TextField.h"
#include "ui/ViewController.h"
#include "widgets/ChooseTagViewController.h"
#include "widgets/RLKDownMenuView.h"
#include "widgets/RLKSwitch.h"
#include "widgets/VJQuartz.h"

namespace live {

namespace {

// Shared look of fields, chips, channel button and choice buttons: a white 1 pt outline with
// kCornerRadius corners on a clear, clipped background.
void border(ui::View& view) {
    view.layer()->setBorderWidth(1);
    view.layer()->setBorderColor(ui::Color::white());
    view.layer()->setCornerRadius(EditLivingInfoView::kCornerRadius);
    view.setClipsToBounds(true);
    view.setBackgroundColor(ui::Color::clear());
}

std::shared_ptr<ui::TextField> borderedField(const ui::Rect& frame, const std::string& placeholder) {
    auto field = ui::TextField::make(frame);
    field->setTextColor(ui::Color::white());
    field->setPlaceholder(placeholder);
    field->setPlaceholderColor(ui::Color::white());
    border(*field);
    return field;
}

}  // namespace

std::shared_ptr<EditLivingInfoView> EditLivingInfoView::infoViewWithFrame(const ui::Rect& frame, int infoType,
                                                                          const Info& info, unsigned lineType,
                                                                          bool /*enable*/) {
    // Tags are stored before layout so a tags row draws its chips from them. The line type is set
    // afterwards and only marks the row for redrawing.
    auto row = foundation::Object::create<EditLivingInfoView>(frame);
    row->tags_ = info.tags;
    row->infoType_ = infoType;
    row->setUpLayoutWithInfoType(infoType, info, frame);
    row->setLineType(lineType);
    return row;
}

EditLivingInfoView::EditLivingInfoView(const ui::Rect& frame) : ui::View(frame) {}

EditLivingInfoView::~EditLivingInfoView() = default;

void EditLivingInfoView::didCreate() {
    ui::View::didCreate();
    setBackgroundColor(ui::Color::clear());
    // The switch reports to the row.
    RLKSwitchDelegate::switchValueChange = weakly(&EditLivingInfoView::switchValueChange);
}

void EditLivingInfoView::setLineType(unsigned lineType) {
    lineType_ = lineType;
    setNeedsDisplay();
}

std::shared_ptr<ui::Label> EditLivingInfoView::makeTitle(const std::string& text, ui::Point origin) {
    auto label = ui::Label::make();
    label->setText(text);
    label->setTextColor(ui::Color::white());
    label->setFont(ui::Font::systemFont(kTitleFontSize));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFrame({origin.x, origin.y, shell::ToolMethod::getLabelWidthWithString(text, kTitleFontSize),
                     kTitleHeight});
    addSubview(label);
    return label;
}

// An unknown infoType lays out nothing, and currentValue then returns an empty Value.
void EditLivingInfoView::setUpLayoutWithInfoType(int infoType, const Info& info, const ui::Rect& /*frame*/) {
    switch (infoType) {
        case kSwitchRow:
            layOutSwitchRow(info);
            break;
        case kTagsRow:
            layOutTagsRow(info);
            break;
        case kChannelRow:
            layOutChannelRow(info);
            break;
        case kAmountRow:
            layOutAmountRow(info);
            break;
        default:
            break;
    }
}

// --- switch rows ----------------------------------------------------------------------------

const std::shared_ptr<widgets::RLKSwitch>& EditLivingInfoView::switchView() {
    // Made on first use, by layout or by currentValue. Its delegate is this row, held weakly.
    if (!switchView_) {
        switchView_ = widgets::RLKSwitch::make({0, 0, kSwitchWidth, kSwitchHeight});
        switchView_->setDelegate(std::weak_ptr<widgets::RLKSwitchDelegate>(sharedSelf<EditLivingInfoView>()));
    }
    return switchView_;
}

void EditLivingInfoView::layOutSwitchRow(const Info& info) {
    const double height = bounds().height();
    const bool low = isPrivateRow();
    // A private row puts its title at kLowTitleY to leave room below for the password field. Other
    // rows centre the title vertically.
    titleLabel_ = makeTitle(info.title, {0, low ? kLowTitleY : (height - kTitleHeight) / 2});
    const auto& toggle = switchView();
    const ui::Rect title = titleLabel_->frame();
    // The switch starts at the title's right edge, centred on the title's middle.
    toggle->setFrame({title.maxX(), title.midY() - kSwitchHeight / 2, kSwitchWidth, kSwitchHeight});
    addSubview(toggle);
    toggle->setOnTintColor(ui::Color::white());
    toggle->setOnBackgroundColor(shell::ColorHex::hexStringToColor(kSwitchOnBackground));
    toggle->setOffTintColor(shell::ColorHex::hexStringToColor(kSwitchOffTint));
    toggle->setOffBackgroundColor(shell::ColorHex::hexStringToColor(kSwitchOffBackground));
    if (low) {
        pswTextField_ = borderedField(
            {kPasswordX, height / 2 + kPasswordBelowMiddle - kFieldHeight / 2, kPasswordWidth, kFieldHeight},
            kPasswordPlaceholder);
        pswTextField_->setSecureTextEntry(true);
        pswTextField_->setKeyboardType(ui::TextInput::KeyboardType::NumbersAndPunctuation);
        pswTextField_->setAccessibilityIdentifier("pswTextField");
        // Shown by the switch's reports: hidden until the first one says "on".
        pswTextField_->setHidden(true);
        addSubview(pswTextField_);
    }
    // Set after the password field is built, so a report this may cause already finds it. The
    // state text "1" means on, and any other text means off.
    toggle->setOn(info.state == "1", true);
}

void EditLivingInfoView::switchValueChange(widgets::RLKSwitch& /*sender*/, bool on) {
    // Only private rows have the field, so for others this does nothing.
    if (pswTextField_) pswTextField_->setHidden(!on);
}

// --- tags row -------------------------------------------------------------------------------

void EditLivingInfoView::layOutTagsRow(const Info& info) {
    titleLabel_ = makeTitle(info.title, {kInset, kLowTitleY});
    editButton_ = ui::Button::make(ui::Button::Type::Custom);
    editButton_->setFrame({bounds().width() - kEditRightInset - kEditWidth, kLowTitleY, kEditWidth, kEditHeight});
    editButton_->setTitle(std::string(kEditTitle));
    editButton_->setTitleColor(shell::ColorHex::hexStringToColor(kEditColor));
    editButton_->titleLabel()->setFont(ui::Font::systemFont(kTitleFontSize));
    editButton_->setAccessibilityIdentifier("editTagButton");
    editButton_->addTarget(
        [weak = weakSelf<EditLivingInfoView>()](ui::Control&) {
            if (auto self = weak.lock()) self->editTag();
        },
        ui::ControlEvent::TouchUpInside);
    addSubview(editButton_);
    // Both the edit button and a tap anywhere on the row open the tag chooser.
    addGestureRecognizer(ui::TapGestureRecognizer::make([weak = weakSelf<EditLivingInfoView>()](auto&) {
        if (auto self = weak.lock()) self->editTag();
    }));
    drawTagChips();
}

void EditLivingInfoView::setTags(widgets::TagRecords::List tags) {
    tags_ = std::move(tags);
    drawTagChips();
}

void EditLivingInfoView::drawTagChips() {
    // Old chips are removed first, so setTags replaces the list rather than adding to it.
    for (const auto& chip : tagChips_) chip->removeFromSuperview();
    tagChips_.clear();
    // Without a title, as in any row other than the tags row, no chips are drawn.
    if (!titleLabel_) return;
    const double top = titleLabel_->frame().maxY() + kChipGap;
    for (std::size_t i = 0; i < tags_.size(); ++i) {
        auto chip = ui::Label::make({kInset, top + kChipStep * static_cast<double>(i), kChipWidth, kChipHeight});
        // Chips stack kChipStep apart under the title. A missing tag or tag name gives an empty
        // chip.
        chip->setText(tags_[i] && tags_[i]->tagName ? *tags_[i]->tagName : std::string());
        chip->setTextColor(ui::Color::white());
        chip->setTextAlignment(ui::TextAlignment::Center);
        border(*chip);
        addSubview(chip);
        tagChips_.push_back(chip);
    }
}

void EditLivingInfoView::editTag() {
    // Opens the chooser only when the row's view controller sits in a navigation controller. The
    // chosen tags come back through setTags, held weakly.
    auto owner = shell::ViewFrameChange::belongViewController(*this);
    auto navigation = owner ? owner->navigationController() : nullptr;
    if (!navigation) return;
    auto chooser = widgets::ChooseTagViewController::make();
    chooser->setIsTask(false);
    chooser->setReturnBlock(weakly(&EditLivingInfoView::setTags));
    navigation->pushViewController(chooser, true);
}

// --- channel row ----------------------------------------------------------------------------

void EditLivingInfoView::layOutChannelRow(const Info& info) {
    titleLabel_ = makeTitle(info.title, {kInset, 0});
    // The request is kept while it runs and released by either outcome handler.
    channelRequest_ = api::WebClient::sharedClient().getChannels(weakly(&EditLivingInfoView::channelsLoaded),
                                                                 weakly(&EditLivingInfoView::channelsFailed));
}

void EditLivingInfoView::channelsLoaded(const api::Task& /*task*/,
                                        const std::vector<browse::ChannelRequestModel>& channels) {
    channelRequest_.reset();
    channels_ = channels;
    // An empty list builds no button and leaves selectChannel_ unset, so currentValue refuses this
    // row.
    if (channels_.empty()) return;
    selectChannel_ = channels_.front();

    channelButton_ = ui::Button::make(ui::Button::Type::Custom);
    channelButton_->setFrame({kInset, titleLabel_->frame().maxY() + kChannelButtonGap, kChannelButtonWidth,
                              kChannelButtonHeight});
    border(*channelButton_);
    channelButton_->setAccessibilityIdentifier("channelButton");
    channelButton_->addTarget(
        [weak = weakSelf<EditLivingInfoView>()](ui::Control&) {
            if (auto self = weak.lock()) self->menuShow();
        },
        ui::ControlEvent::TouchUpInside);

    // The name takes the left three quarters of the button and the triangle is centred in the
    // right quarter. For a 120 pt button the label is 90 pt wide and the triangle starts at 90 +
    // (30 - triangle width) / 2.
    const double quarter = kChannelButtonWidth / 4;
    channelLabel_ = ui::Label::make({0, 0, quarter * 3, kChannelButtonHeight});
    channelLabel_->setTextColor(ui::Color::white());
    channelLabel_->setFont(ui::Font::systemFont(kTitleFontSize));
    channelLabel_->setTextAlignment(ui::TextAlignment::Center);
    channelLabel_->setText(selectChannel_->channelName.value_or(""));
    channelButton_->addSubview(channelLabel_);
    auto triangle = ui::ImageView::make(ui::Image::named(kTriangleImage));
    triangle->setFrame({quarter * 3 + (quarter - kTriangleWidth) / 2, (kChannelButtonHeight - kTriangleHeight) / 2,
                        kTriangleWidth, kTriangleHeight});
    channelButton_->addSubview(triangle);
    addSubview(channelButton_);
}

void EditLivingInfoView::channelsFailed(const std::optional<std::string>& msg) {
    channelRequest_.reset();
    // Shows a toast only for a non-empty message.
    if (msg && !msg->empty()) shell::BaseViewController::toastFrom(*this, *msg);
}

void EditLivingInfoView::menuShow() {
    if (!channelButton_ || channels_.empty()) return;
    // The card's and the row's origins, as the form lays them out.
    const auto card = superview();
    const ui::Rect cardFrame = card ? card->frame() : ui::Rect{};
    const ui::Rect button = channelButton_->frame();
    std::vector<std::string> titles;
    titles.reserve(channels_.size());
    for (const auto& channel : channels_) titles.push_back(channel.channelName.value_or(""));
    // The menu opens just under the channel button, raised by kMenuRaise, with the button's width.
    // Its position is found by adding the card's origin and the row's y.
    widgets::RLKDownMenuView::showMenuWithFrame(
        {cardFrame.origin.x + button.origin.x, button.maxY() + frame().origin.y + cardFrame.origin.y - kMenuRaise,
         button.width(), kMenuHeight},
        std::move(titles), [weak = weakSelf<EditLivingInfoView>()](long index, const std::string& title) {
            auto self = weak.lock();
            // An index outside the current channel list is ignored.
            if (!self || index < 0 || static_cast<std::size_t>(index) >= self->channels_.size()) return;
            self->channelLabel_->setText(title);
            self->selectChannel_ = self->channels_[static_cast<std::size_t>(index)];
        });
}

// --- amount rows ----------------------------------------------------------------------------

void EditLivingInfoView::layOutAmountRow(const Info& info) {
    titleLabel_ = makeTitle(info.title, {kInset, kLowTitleY});
    const double buttonsTop = titleLabel_->frame().maxY() + kChoiceGap;
    for (std::size_t i = 0; i < kChoiceCount; ++i) {
        auto button = ui::Button::make(ui::Button::Type::Custom);
        button->setFrame({kInset + kChoiceStep * static_cast<double>(i), buttonsTop, kChoiceWidth, kFieldHeight});
        // Titles come from info.values in order, and a button with no value gets an empty title.
        button->setTitle(i < info.values.size() ? info.values[i] : std::string());
        button->setTitleColor(ui::Color::white());
        button->titleLabel()->setFont(ui::Font::systemFont(kChoiceFontSize));
        // Tags start at kFirstChoiceTag so chooseButtonAction can recover the button's index from
        // its tag.
        button->setTag(kFirstChoiceTag + static_cast<long>(i));
        border(*button);
        button->addTarget(
            [weak = weakSelf<EditLivingInfoView>()](ui::Control& sender) {
                auto self = weak.lock();
                if (auto button = dynamic_cast<ui::Button*>(&sender); self && button) self->chooseButtonAction(*button);
            },
            ui::ControlEvent::TouchUpInside);
        addSubview(button);
        choiceButtons_.push_back(button);
    }
    // Chosen in turn before the field exists: the row opens on "其他" without an amount.
    for (const auto& button : choiceButtons_) chooseButtonAction(*button);

    textField_ = borderedField({kInset, titleLabel_->frame().maxY() + kAmountFieldGap, kAmountFieldWidth, kFieldHeight},
                               info.placeholder);
    textField_->setKeyboardType(ui::TextInput::KeyboardType::DecimalPad);
    textField_->addTarget(
        [weak = weakSelf<EditLivingInfoView>()](ui::Control&) {
            if (auto self = weak.lock()) self->chooseText();
        },
        ui::ControlEvent::EditingChanged);
    addSubview(textField_);
}

void EditLivingInfoView::chooseButtonAction(ui::Button& sender) {
    // Resets every button, then highlights the one tapped.
    for (const auto& button : choiceButtons_) {
        button->setBackgroundColor(ui::Color::clear());
        button->setTitleColor(ui::Color::white());
    }
    sender.setBackgroundColor(ui::Color::white());
    sender.setTitleColor(shell::ColorHex::hexStringToColor(kChosenTitleColor));
    const long index = sender.tag() - kFirstChoiceTag;
    // The amount field shows only for the last button.
    if (textField_) textField_->setHidden(index != static_cast<long>(kChoiceCount) - 1);
    // Index 0 means the free amount and index 1 the button's own title. Any other index takes the
    // field's text, or nothing before the field exists.
    switch (index) {
        case 0:
            amount_ = kFreeAmount;
            break;
        case 1:
            amount_ = sender.currentTitle();
            break;
        default:
            amount_ = textField_ ? std::optional<std::string>(textField_->text()) : std::nullopt;
            break;
    }
}

void EditLivingInfoView::chooseText() {
    // Typing updates the amount; the field is only visible while the last button is chosen.
    if (textField_) amount_ = textField_->text();
}

// --- value ----------------------------------------------------------------------------------

std::optional<EditLivingInfoView::Value> EditLivingInfoView::currentValue() {
    Value value;
    switch (infoType_) {
        case kSwitchRow:
            value.on = switchView()->isOn();
            // Only private rows with the switch on need a password. It must be non-empty and at
            // most kMaxPasswordLength UTF-16 units. Otherwise a toast shows and no value is
            // returned.
            if (pswTextField_ && value.on) {
                const std::string& password = pswTextField_->text();
                if (password.empty()) {
                    shell::BaseViewController::toastFrom(*this, kNoPasswordText);
                    return std::nullopt;
                }
                if (foundation::Utf16::length(password) > kMaxPasswordLength) {
                    shell::BaseViewController::toastFrom(*this, kPasswordTooLongText);
                    return std::nullopt;
                }
                value.password = password;
            }
            return value;
        case kTagsRow:
            value.tags = tags_;
            return value;
        case kChannelRow:
            // No value until the channel list has loaded with at least one channel.
            if (!selectChannel_) return std::nullopt;
            value.channel = selectChannel_;
            return value;
        case kAmountRow:
            value.amount = amount_;
            return value;
        default:
            return value;
    }
}

// --- drawing and touches --------------------------------------------------------------------

void EditLivingInfoView::drawRect(const ui::Rect& rect) {
    ui::View::drawRect(rect);
    auto* context = ui::GraphicsContext::current();
    // lineType_ is a bit set. Zero draws no lines, and each of kLineTop, kLineBottom, kLineLeft
    // and kLineRight adds one edge.
    if (!context || lineType_ == 0) return;
    const double w = bounds().width();
    const double h = bounds().height();
    context->saveState();
    context->setStrokeColor(ui::Color::white());
    context->setLineWidth(1);
    if (lineType_ & kLineTop) widgets::VJQuartz::drawLineFrom({0, 0}, {w, 0});
    // The bottom and right lines sit 1 pt inside the bounds so they stay within the row.
    if (lineType_ & kLineBottom) widgets::VJQuartz::drawLineFrom({0, h - 1}, {w, h - 1});
    if (lineType_ & kLineLeft) widgets::VJQuartz::drawLineFrom({0, 0}, {0, h});
    if (lineType_ & kLineRight) widgets::VJQuartz::drawLineFrom({w - 1, 0}, {w - 1, h});
    context->restoreState();
}

void EditLivingInfoView::touchesBegan(const ui::TouchSet& /*touches*/) {
    // A touch in any row ends editing in the whole card.
    if (auto card = superview()) card->endEditing(true);
    else endEditing(true);
}

}  // namespace live
