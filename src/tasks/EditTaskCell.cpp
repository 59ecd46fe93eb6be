/*
 * Builds and lays out the form row whose right-hand side is chosen by setCellType. Each configure
 * step makes the views of one row type and fills them from data set beforehand; most views are
 * made once, but the channel button and tag chips are rebuilt each time. placeViews then sets
 * every frame, both right after configuration and on each layoutSubviews. Edits leave through the
 * public blocks, each copied before it is called. The channel row adds a round trip:
 * configureChannel requests the list, channelsLoaded reports its first entry through report, and
 * the menu from showChannelMenu reports later picks the same way; these share the list, its
 * arrival flag, the pending request and the last reported channel.
 */
#include "tasks/EditTaskCell.h"

#include <cmath>
#include <utility>

#include "api/WebClient.h"
#include "shell/BaseViewController.h"
#include "shell/ColorHex.h"
#include "shell/ImageViewAvatar.h"
#include "shell/ToolMethod.h"
#include "shell/ViewFrameChange.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Control.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Screen.h"
#include "ui/SegmentedControl.h"
#include "ui/TableView.h"
#include "ui/TextField.h"
#include "ui/ViewController.h"
#include "widgets/QXOnlyNumberTextFieldDelegate.h"
#include "widgets/RLKDownMenuView.h"
#include "widgets/TagLabel.h"

namespace tasks {

namespace {

// Horizontal positions follow the main screen, not the cell's own width, so every row type lines
// up with the screen edge whatever width the table gives the cell.
double screenWidth() { return ui::Screen::main().size().width; }

double textWidth(const std::string& text, double fontSize) {
    return shell::ToolMethod::getLabelWidthWithString(text, fontSize);
}

// Out-of-range reads give a function-local static empty string, so the returned reference stays
// valid after the call; a missing title or value just shows nothing.
const std::string& elementOr(const std::vector<std::string>& list, std::size_t index) {
    static const std::string none;
    return index < list.size() ? list[index] : none;
}

// Same fallback as elementOr for an empty list. With a one-element list, the first and last
// element are the same string, so a text row's unit and placeholder coincide.
const std::string& lastOf(const std::vector<std::string>& list) {
    static const std::string none;
    return list.empty() ? none : list.back();
}

ui::Color valueColor() { return ui::Color::rgb(39 / 255.0, 39 / 255.0, 39 / 255.0); }

std::shared_ptr<ui::Label> label(double fontSize, const ui::Color& color, const char* id) {
    auto made = ui::Label::make();
    made->setFont(ui::Font::systemFont(fontSize));
    made->setTextColor(color);
    made->setAccessibilityIdentifier(id);
    return made;
}

}  // namespace

std::shared_ptr<EditTaskCell> EditTaskCell::cellWithTableView(ui::TableView& table, const std::string& cellId) {
    // The dequeued cell is downcast; a missing cell, or a cell of another class under that
    // identifier, gives a new EditTaskCell made with cellId.
    auto cell = std::dynamic_pointer_cast<EditTaskCell>(table.dequeueReusableCell(cellId));
    return cell ? cell : make(cellId);
}

EditTaskCell::EditTaskCell(Style style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

EditTaskCell::~EditTaskCell() = default;

std::vector<ui::Rect> EditTaskCell::chipFrames(const std::vector<std::string>& names, double screenWidth,
                                               double contentHeight) {
    std::vector<ui::Rect> frames;
    frames.reserve(names.size());
    // More than four chips switch to a fixed 22.5-point height so two lines fit. Otherwise one
    // line fills the content height minus 10 points above and below (a 44-point row gives 24-point
    // chips).
    const double height = names.size() > kChipsPerLine ? kTwoLineChipHeight : contentHeight - 2 * kChipTop;
    // The x of the chip placed last on the line; 0 starts a line at the right edge.
    double lastX = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const double width = textWidth(names[i], kChipFontSize) + kChipPadding;
        // Worked example on a 375-point screen with two 40-point chips: the first gets right 365
        // and x 325, and lastX becomes 325. The second gets right 315 and x 275.
        const double right = lastX != 0 ? lastX - kChipGap : screenWidth - kChipGap;
        // Only the first four chips use y 10. Every later chip goes on the second line at y height
        // + 20, which is 42.5 with the two-line height.
        const double y = i < kChipsPerLine ? kChipTop : height + 2 * kChipTop;
        frames.push_back({right - width, y, width, height});
        // After the fourth chip lastX resets, so the fifth starts again at the right edge. No
        // later reset exists, so every chip after that continues the same second line leftwards.
        lastX = i + 1 == kChipsPerLine ? 0 : std::trunc(right - width);
    }
    return frames;
}

// --- configuration --------------------------------------------------------------------------------

void EditTaskCell::setCellType(int type) {
    // The type is stored before configuring because placeViews and later layout passes switch on
    // it.
    cellType_ = type;
    ensureLeftLabel();
    leftLabel_->setText(elementOr(leftDatas_, 0));
    // A segment only exists on a row that was a gender row. Hiding it for any other type keeps it
    // from showing over another type's views.
    if (rightSegment_) rightSegment_->setHidden(type != kGenderType);

    switch (type) {
        case kValueType:
            ensureRightLabel();
            rightLabel_->setText(elementOr(rightDatas_, 0));
            break;
        case kTextType: configureText(); break;
        case kGenderType: configureGender(); break;
        case kChannelType: configureChannel(); break;
        case kTagsType: configureTags(); break;
        case kPublisherType: configurePublisher(); break;
        default: break;
    }
    // Frames are set right away from the current content height, and setNeedsLayout asks for
    // another pass once the row has its final height.
    placeViews();
    setNeedsLayout();
}

void EditTaskCell::ensureLeftLabel() {
    // Made once and kept, so repeated configurations only change its text.
    if (leftLabel_) return;
    leftLabel_ = label(kFontSize, shell::ColorHex::hexStringToColor(kTitleColor), "leftLabel");
    contentView()->addSubview(leftLabel_);
}

void EditTaskCell::ensureRightLabel() {
    if (rightLabel_) return;
    rightLabel_ = label(kFontSize, valueColor(), "rightLabel");
    rightLabel_->setTextAlignment(ui::TextAlignment::Right);
    contentView()->addSubview(rightLabel_);
}

void EditTaskCell::configureText() {
    ensureRightLabel();
    // For a text row the first right-hand element is the unit shown beside the field, for example
    // ["元", "请输入"] shows 元 with the placeholder 请输入.
    rightLabel_->setText(elementOr(rightDatas_, 0));
    // The field, and with it any digit filter, is created only on the first configuration. A later
    // change of inputType has no effect on an existing field.
    if (!textField_) {
        textField_ = ui::TextField::make();
        textField_->setTextAlignment(ui::TextAlignment::Right);
        textField_->setFont(ui::Font::systemFont(kFontSize));
        textField_->setTextColor(shell::ColorHex::hexStringToColor(kFieldColor));
        textField_->setAccessibilityIdentifier("textField");
        // The input type counts only now: the field keeps the filter it was made with.
        if (inputType_ == kDigits) {
            textField_->setKeyboardType(ui::TextInput::KeyboardType::DecimalPad);
            // The filter allows at most kDigitLimit (10) integer digits and 0 fraction digits. It
            // is kept in digitFilter_ as well as being set as the field's delegate.
            digitFilter_ = widgets::QXOnlyNumberTextFieldDelegate::delegateWithIntegerDigits(kDigitLimit, 0);
            textField_->setDelegate(digitFilter_);
        }
        textField_->addTarget(
            [weak = weakSelf<EditTaskCell>()](ui::Control& sender) {
                auto self = weak.lock();
                auto field = dynamic_cast<ui::TextField*>(&sender);
                if (!self || !field || !self->textFieldDidChangeBlock) return;
                // A copy: the block may reload the table and so set a new one.
                const auto block = self->textFieldDidChangeBlock;
                block(field->text());
            },
            ui::ControlEvent::EditingChanged);
        contentView()->addSubview(textField_);
    }
    // The placeholder is refreshed on every configuration, even when the field already existed.
    textField_->setPlaceholder(lastOf(rightDatas_));
}

void EditTaskCell::configureGender() {
    // Returning early on later configurations keeps the user's current segment. A new segment
    // starts on index 0, the first title 男.
    if (rightSegment_) return;  // kept with its selection
    rightSegment_ = ui::SegmentedControl::make({kMale, kFemale});
    rightSegment_->setTintColor(ui::Color::rgb(234 / 255.0, 67 / 255.0, 53 / 255.0));
    rightSegment_->setBackgroundColor(ui::Color::white());
    rightSegment_->setFont(ui::Font::systemFont(kFontSize));
    rightSegment_->setSelectedSegmentIndex(0);
    rightSegment_->setAccessibilityIdentifier("rightSegment");
    rightSegment_->addTarget(
        [weak = weakSelf<EditTaskCell>()](ui::Control& sender) {
            auto self = weak.lock();
            auto segment = dynamic_cast<ui::SegmentedControl*>(&sender);
            if (!self || !segment || !self->genderChangeBlock) return;
            // Copied before the call for the same reason as the text block: the callee may
            // reconfigure the row and replace the block.
            const auto block = self->genderChangeBlock;
            block(segment->selectedSegmentIndex());
        },
        ui::ControlEvent::ValueChanged);
    contentView()->addSubview(rightSegment_);
}

// --- channel row ----------------------------------------------------------------------------------

void EditTaskCell::configureChannel() {
    // The previous button, with its label and arrow, is taken out of the view tree before a new
    // one replaces it. This way repeated configurations do not stack buttons.
    if (chooseButton_) chooseButton_->removeFromSuperview();
    chooseButton_ = ui::Button::make(ui::Button::Type::Custom, {0, 0, kChooseWidth, kChooseHeight});
    chooseButton_->layer()->setCornerRadius(kChooseCornerRadius);
    chooseButton_->layer()->setBorderWidth(1);
    chooseButton_->layer()->setBorderColor(shell::ColorHex::hexStringToColor(kChooseBorderColor));
    chooseButton_->setBackgroundColor(ui::Color::clear());
    chooseButton_->setAccessibilityIdentifier("chooseButton");

    // The label takes the left three quarters of the button (75 of 100 points). The arrow is
    // centred in the last quarter.
    const double quarter = kChooseWidth / 4;
    chooseLabel_ = label(kFontSize, shell::ColorHex::hexStringToColor(kChooseTextColor), "chooseLabel");
    chooseLabel_->setFrame({0, 0, quarter * 3, kChooseHeight});
    chooseLabel_->setTextAlignment(ui::TextAlignment::Center);
    chooseLabel_->setTag(kChooseLabelTag);
    // Before any list: "不限"; after one: the channel reported last (none for an empty list).
    if (!channelsArrived_) {
        chooseLabel_->setText(kNoChannel);
    } else {
        // Once the list has arrived, the rebuilt button shows the channel reported last, not the
        // list's first entry, so a reload keeps the pick. After an empty list nothing was reported
        // and the name stays empty.
        chooseLabel_->setText(reportedChannel_ ? reportedChannel_->channelName.value_or("") : "");
    }
    chooseButton_->addSubview(chooseLabel_);
    // The shared arrow is drawn white for red buttons; on this white row it takes the label's grey.
    auto arrow = ui::Image::named(kTriangleImage);
    auto triangle = ui::ImageView::make(arrow ? arrow->withTint(chooseLabel_->textColor()) : arrow);
    triangle->setFrame({quarter * 3 + (quarter - kTriangleWidth) / 2, (kChooseHeight - kTriangleHeight) / 2,
                        kTriangleWidth, kTriangleHeight});
    chooseButton_->addSubview(triangle);
    // The button's tap opens the menu through sharedSelf, which is separate from the weak captures
    // used in the other blocks.
    chooseButton_->addTarget(sharedSelf<EditTaskCell>(), &EditTaskCell::showChannelMenu,
                             ui::ControlEvent::TouchUpInside);
    contentView()->addSubview(chooseButton_);

    // The request is sent only while no list has arrived and no request is pending. After a
    // failure channelRequest_ is cleared, so the next configuration asks again.
    if (!channelsArrived_ && !channelRequest_) {
        channelRequest_ = api::WebClient::sharedClient().getChannels(weakly(&EditTaskCell::channelsLoaded),
                                                                     weakly(&EditTaskCell::channelsFailed));
    }
}

std::string EditTaskCell::chosenChannelText() const {
    return chooseLabel_ ? chooseLabel_->text() : std::string();
}

void EditTaskCell::channelsLoaded(const api::Task& /*task*/,
                                  const std::vector<browse::ChannelRequestModel>& channels) {
    // Clearing the handle first marks that no request is pending, whatever the outcome of the
    // reply.
    channelRequest_.reset();
    channelsArrived_ = true;
    channelNames_ = channels;
    // An empty list still counts as arrived, so there is no further request. The label goes blank,
    // nothing is reported, and the menu opens without rows.
    if (channelNames_.empty()) {
        if (chooseLabel_) chooseLabel_->setText("");
        return;
    }
    // Only the first channel is reported automatically. Any later report comes from a menu pick.
    report(channelNames_.front());
}

void EditTaskCell::channelsFailed(const std::optional<std::string>& msg) {
    channelRequest_.reset();
    // A failure with no message, or an empty one, clears the pending request silently.
    // channelsArrived_ stays false, so the button keeps 不限.
    if (!msg || msg->empty()) return;
    shell::BaseViewController::toastFrom(*this, *msg,
                                         shell::BaseViewController::WithoutScreen::OnWindow);
}

void EditTaskCell::report(const browse::ChannelRequestModel& channel) {
    // Stored before the label and block so that a reconfiguration triggered by the block rebuilds
    // the button showing this channel.
    reportedChannel_ = channel;
    if (chooseLabel_) chooseLabel_->setText(channel.channelName.value_or(""));
    if (!channelChangedBlcok) return;
    // A copy: the block may reload the table and so reconfigure this row.
    const auto block = channelChangedBlcok;
    block(channel);
}

void EditTaskCell::showChannelMenu() {
    if (!chooseButton_) return;
    std::vector<std::string> titles;
    titles.reserve(channelNames_.size());
    for (const auto& channel : channelNames_) titles.push_back(channel.channelName.value_or(""));
    const ui::Rect button = chooseButton_->frame();
    const ui::Rect cell = frame();
    const auto holder = superview();
    const ui::Rect list = holder ? holder->frame() : ui::Rect{};
    // The menu is placed in the superview's coordinates from the button, the cell's frame and the
    // holder's frame, raised by kMenuRaise, and has the button's width and a fixed 75-point
    // height.
    const ui::Rect menu{list.origin.x + button.origin.x,
                        button.maxY() + cell.height() + button.height() + cell.origin.y + list.origin.y - kMenuRaise,
                        button.width(), kMenuHeight};
    widgets::RLKDownMenuView::showMenuWithFrame(
        menu, std::move(titles), [weak = weakSelf<EditTaskCell>()](long index, const std::string&) {
            auto self = weak.lock();
            // Indices outside the list received are ignored. This also covers a list replaced
            // between showing the menu and the tap.
            if (!self || index < 0 || static_cast<std::size_t>(index) >= self->channelNames_.size()) return;
            // A copy: reporting may reconfigure the row, which keeps the list all the same.
            const auto channel = self->channelNames_[static_cast<std::size_t>(index)];
            self->report(channel);
        });
}

// --- tags and publisher ---------------------------------------------------------------------------

void EditTaskCell::configureTags() {
    // Every TagLabel under the content view is removed, not only those in tagLabels_, so no chips
    // from an earlier configuration remain.
    shell::ViewFrameChange::removeSubviewsWithSubviewClass<widgets::TagLabel>(*contentView());
    tagLabels_.clear();
    // A tag row never shows the value label; it is hidden only if some earlier type made it.
    if (rightLabel_) rightLabel_->setHidden(true);
    for (const auto& tag : rightTags_) {
        auto chip = widgets::TagLabel::make();
        chip->setText(tag.tagName.value_or(""));
        contentView()->addSubview(chip);
        tagLabels_.push_back(std::move(chip));
    }
}

void EditTaskCell::configurePublisher() {
    const ui::Color color = shell::ColorHex::hexStringToColor(kPublisherColor);
    if (!avatarImageView_) {
        avatarImageView_ = ui::ImageView::make();
        avatarImageView_->setAccessibilityIdentifier("avatarImageView");
        contentView()->addSubview(avatarImageView_);
        nameLabel_ = label(kPublisherFontSize, color, "nameLabel");
        contentView()->addSubview(nameLabel_);
        localLabel_ = label(kPublisherFontSize, color, "localLabel");
        contentView()->addSubview(localLabel_);
        // The name, place and icon views are created together with the avatar, so once the avatar
        // exists the others can be used without checks.
        locationImage_ = ui::ImageView::make(ui::Image::named(kLocationImage));
        locationImage_->setAccessibilityIdentifier("locationImage");
        contentView()->addSubview(locationImage_);
    }
    nameLabel_->setText(elementOr(rightDatas_, 0));
    // Right-hand data is [name, avatar address, location]. With a two-element list the location
    // shows the avatar address, and with a single element it shows the name.
    localLabel_->setText(lastOf(rightDatas_));
    // Sized before the avatar is asked for, so it is round from the start.
    avatarImageView_->setFrame({screenWidth() - kAvatarFromRight, kPublisherCentreY - kAvatarSide / 2, kAvatarSide,
                                kAvatarSide});
    shell::ImageViewAvatar::setHeader(avatarImageView_, elementOr(rightDatas_, 1));
}

// --- geometry -------------------------------------------------------------------------------------

void EditTaskCell::layoutSubviews() {
    // The base layout runs first so the content view has its final bounds before placeViews reads
    // their height.
    ui::TableViewCell::layoutSubviews();
    placeViews();
}

void EditTaskCell::placeViews() {
    // Nothing has been configured before the first setCellType, since that call always creates the
    // title label, so there is nothing to place.
    if (!leftLabel_) return;
    const double width = screenWidth();
    const double height = contentView()->bounds().height();
    const auto centred = [height](double h) { return (height - h) / 2; };

    const bool publisher = cellType_ == kPublisherType;
    // The publisher title lines up with the avatar's centre at y 31, not with the row's centre, so
    // it stays aligned whatever height the row gets.
    const double titleY = publisher ? kPublisherCentreY - kLabelHeight / 2 : centred(kLabelHeight);
    leftLabel_->setFrame({kTitleX, titleY, kTitleWidth, kLabelHeight});
    const double titleRight = kTitleX + kTitleWidth;

    switch (cellType_) {
        case kValueType:
        case kTextType: {
            const double unit = textWidth(rightLabel_->text(), kFontSize);
            // The unit is right-aligned 15 points from the screen edge at its own text width. For
            // example, on a 375-point screen a 20-point unit sits at x 340.
            rightLabel_->setFrame({width - kRightInset - unit, centred(kLabelHeight), unit, kLabelHeight});
            if (cellType_ == kTextType && textField_) {
                // The field runs from the title's right edge (x 115) to 25 points short of the
                // unit. With a 375-point screen and a 20-point unit that is 375 − 115 − 20 − 25 =
                // 215 points.
                textField_->setFrame({titleRight, titleY, width - titleRight - unit - kFieldSpare, kLabelHeight});
            }
            break;
        }
        case kGenderType:
            rightSegment_->setFrame(
                {width - kSegmentFromRight, centred(kSegmentHeight), kSegmentWidth, kSegmentHeight});
            break;
        case kChannelType:
            chooseButton_->setFrame({width - kChooseFromRight, centred(kChooseHeight), kChooseWidth, kChooseHeight});
            break;
        case kTagsType: {
            std::vector<std::string> names;
            names.reserve(tagLabels_.size());
            for (const auto& chip : tagLabels_) names.push_back(chip->text());
            const auto frames = chipFrames(names, width, height);
            // chipFrames returns one frame per name, and names were built from tagLabels_, so both
            // lists have the same length.
            for (std::size_t i = 0; i < tagLabels_.size(); ++i) tagLabels_[i]->setFrame(frames[i]);
            break;
        }
        case kPublisherType: {
            const ui::Rect avatar{width - kAvatarFromRight, kPublisherCentreY - kAvatarSide / 2, kAvatarSide,
                                  kAvatarSide};
            avatarImageView_->setFrame(avatar);
            const double nameWidth = textWidth(nameLabel_->text(), kFontSize);
            // The name and the location text each sit 20 points left of the avatar's side measured
            // from the screen edge. The name is at the avatar's top and the location at its
            // bottom, each at its own text width.
            nameLabel_->setFrame({width - kAvatarSide - kPublisherLabelGap - nameWidth, avatar.minY(), nameWidth,
                                  kPublisherLabelHeight});
            const double placeWidth = textWidth(localLabel_->text(), kFontSize);
            const ui::Rect place{width - kAvatarSide - kPublisherLabelGap - placeWidth,
                                 avatar.maxY() - kPublisherLabelHeight, placeWidth, kPublisherLabelHeight};
            localLabel_->setFrame(place);
            // The location icon is 8 points wide and sits 25 points plus the place text's width
            // left of that edge, vertically centred on the place label.
            locationImage_->setFrame({width - kAvatarSide - kLocationIconGap - placeWidth - kLocationIconWidth,
                                      place.midY() - kLocationIconHeight / 2, kLocationIconWidth,
                                      kLocationIconHeight});
            break;
        }
        default: break;
    }
}

}  // namespace tasks
