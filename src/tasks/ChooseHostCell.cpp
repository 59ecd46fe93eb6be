/*
 * Builds the host-chooser cell's layout in code, binds its outlets and the choose button's action,
 * fills the cell from a FocusUser and sets the frames by hand. registerLayout puts the subviews at
 * rough starting places. layoutSubviews then works from the content view's width, right to left:
 * the button first, then the state labels, then the name, clamped to the room that is left, with
 * the gender picture after it and the sign line below. setFocusUser stores the user and sets the
 * width constraint that layoutSubviews reads, then asks for a layout. chooseAction passes the
 * stored user's name and id to selectAction.
 */
#include "tasks/ChooseHostCell.h"

#include <algorithm>
#include <utility>

#include "shell/BaseViewController.h"
#include "shell/ButtonExtension.h"
#include "shell/ColorHex.h"
#include "shell/ImageViewAvatar.h"
#include "shell/ToolMethod.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutBuilder.h"
#include "ui/LayoutConstraint.h"
#include "ui/LayoutRegistry.h"

namespace tasks {

namespace {

constexpr double kInset = 15;
constexpr double kAvatarSide = 48;
// Text column x: 15 + 48 + 10 = 73.
constexpr double kTextX = kInset + kAvatarSide + 10;
constexpr double kNameTop = 14;
constexpr double kNameHeight = 20;
constexpr double kSignTop = 38;
constexpr double kSignHeight = 16;
constexpr double kSignFontSize = 12;
constexpr double kGenderSide = 14;
constexpr double kGap = 5;
constexpr double kButtonWidth = 56;
constexpr double kButtonHeight = 28;
constexpr double kStateWidth = 48;
constexpr double kStateHeight = 20;
constexpr double kStateFontSize = 12;
constexpr double kButtonFontSize = 13;

// Makes a label with a system font of the given size and a colour given as a hex string.
std::shared_ptr<ui::Label> label(const ui::Rect& frame, double size, const char* color) {
    auto l = ui::Label::make(frame);
    l->setFont(ui::Font::systemFont(size));
    l->setTextColor(shell::ColorHex::hexStringToColor(color));
    return l;
}

}  // namespace

void ChooseHostCell::registerLayout() {
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        auto cell = b.topLevel(foundation::Object::create<ChooseHostCell>(ui::TableViewCell::Style::Default,
                                                                          std::string(kReuseIdentifier)));
        cell->setFrame({0, 0, ui::TableViewCell::kDefaultWidth, kHeight});
        const auto& content = cell->contentView();
        // Avatar centred: (68 - 48) / 2 = 10.
        auto avatar = b.add(ui::ImageView::make(ui::Rect{kInset, (kHeight - kAvatarSide) / 2, kAvatarSide, kAvatarSide}));
        auto name = b.add(label({kTextX, kNameTop, 100, kNameHeight}, kNameFontSize, "282828"));
        // Placed after a 100-point name, which matches the constraint's starting value;
        // layoutSubviews moves it once the real name width is known.
        auto gender = b.add(ui::ImageView::make(ui::Rect{kTextX + 100 + kGap, kNameTop + 3, kGenderSide, kGenderSide}));
        auto sign = b.add(label({kTextX, kSignTop, 160, kSignHeight}, kSignFontSize, "9C9C9C"));
        // x is 0 for now; layoutSubviews puts both state labels to the left of the button.
        auto living = b.add(label({0, (kHeight - kStateHeight) / 2, kStateWidth, kStateHeight}, kStateFontSize, "9C9C9C"));
        living->setTextAlignment(ui::TextAlignment::Right);
        auto notLiving = b.add(label({0, (kHeight - kStateHeight) / 2, kStateWidth, kStateHeight}, kStateFontSize, "9C9C9C"));
        notLiving->setTextAlignment(ui::TextAlignment::Right);
        notLiving->setText(std::string(kNotLiveText));
        auto choose = b.add(ui::Button::make(ui::Button::Type::Custom,
                                             ui::Rect{0, (kHeight - kButtonHeight) / 2, kButtonWidth, kButtonHeight}));
        choose->setTitle(std::string(kChooseTitle));
        choose->setTitleColor(shell::BaseViewController::themeColor());
        // The greyed title goes with setFocusUser, which disables the button for a user who is not
        // live.
        choose->setTitleColor(ui::Color::lightGray(), ui::ControlState::Disabled);
        choose->titleLabel()->setFont(ui::Font::systemFont(kButtonFontSize));
        b.outletSubviews(cell, *content,
                         {{"avatarImageView", avatar},
                          {"nameLabel", name},
                          {"genderImageView", gender},
                          {"signLabel", sign},
                          {"livingLabel", living},
                          {"notLivingLabel", notLiving},
                          {"chooseBtn", choose}});
        // The starting constant of 100 matches the name frame; setFocusUser replaces it with the
        // measured width of the name.
        auto width = b.constraint(ui::LayoutConstraint::make(name, ui::LayoutAttribute::Width, 100));
        b.outlet(cell, "nameLabelWidth", width);
        // The selector text must match the one the constructor defines, or the tap reaches no
        // handler.
        b.action(choose, ui::ControlEvent::TouchUpInside, cell, "chooseAction:");
    });
}

void ChooseHostCell::unregisterLayout() { ui::LayoutRegistry::shared().remove(kLayoutName); }

ChooseHostCell::ChooseHostCell(Style style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
    // Captures this; the action is part of the cell, so it runs only while the cell exists.
    defineAction("chooseAction:", [this](ui::Control&) { chooseAction(); });
}

std::shared_ptr<ui::ImageView> ChooseHostCell::avatarImageView() const { return outlet<ui::ImageView>("avatarImageView"); }
std::shared_ptr<ui::Label> ChooseHostCell::nameLabel() const { return outlet<ui::Label>("nameLabel"); }
std::shared_ptr<ui::LayoutConstraint> ChooseHostCell::nameLabelWidth() const {
    return outlet<ui::LayoutConstraint>("nameLabelWidth");
}
std::shared_ptr<ui::Label> ChooseHostCell::signLabel() const { return outlet<ui::Label>("signLabel"); }
std::shared_ptr<ui::ImageView> ChooseHostCell::genderImageView() const { return outlet<ui::ImageView>("genderImageView"); }
std::shared_ptr<ui::Label> ChooseHostCell::livingLabel() const { return outlet<ui::Label>("livingLabel"); }
std::shared_ptr<ui::Label> ChooseHostCell::notLivingLabel() const { return outlet<ui::Label>("notLivingLabel"); }
std::shared_ptr<ui::Button> ChooseHostCell::chooseBtn() const { return outlet<ui::Button>("chooseBtn"); }

void ChooseHostCell::awakeFromNib() {
    setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    if (auto choose = chooseBtn()) {
        shell::ButtonExtension::addRimWithColor(choose, shell::BaseViewController::themeColor());
        // Set visible here; whether it can be tapped is decided later by setFocusUser.
        choose->setHidden(false);
    }
    if (auto living = livingLabel()) living->setHidden(false);
    if (auto notLiving = notLivingLabel()) notLiving->setHidden(true);
}

void ChooseHostCell::setFocusUser(const profile::FocusUser& user) {
    focusUser_ = user;
    // An absent name gives an empty text, and the width is then measured for that empty text.
    const std::string name = user.name.value_or("");
    if (auto label = nameLabel()) label->setText(name);
    if (auto width = nameLabelWidth()) {
        width->setConstant(shell::ToolMethod::getLabelWidthWithString(name, kNameFontSize));
    }
    if (auto sign = signLabel()) sign->setText(user.signLine.value_or(""));
    if (auto avatar = avatarImageView()) shell::ImageViewAvatar::setHeader(avatar, user.avatar.value_or(""));
    // Any gender other than 1 shows the woman picture.
    if (auto gender = genderImageView()) gender->setImage(ui::Image::named(user.gender == 1 ? kManImage : kWomanImage));
    // The optional is compared with "1", so an absent value counts as not live.
    const bool live = user.live == std::optional<std::string>(kLiveCode);
    if (auto living = livingLabel()) {
        living->setText(std::string(live ? kLiveText : kNotLiveText));
        living->setTextColor(live ? shell::BaseViewController::themeColor() : ui::Color::lightGray());
    }
    if (auto choose = chooseBtn()) choose->setEnabled(live);
    // The width constant just changed, and layoutSubviews reads it to size the name.
    setNeedsLayout();
}

void ChooseHostCell::chooseAction() {
    // Does nothing before setFocusUser has run or while no block is set.
    if (!selectAction || !focusUser_) return;
    // Copied first: the block may replace itself (a reload reconfigures the cell).
    const SelectAction action = selectAction;
    action(focusUser_->name.value_or(""), focusUser_->userId.value_or(""));
}

void ChooseHostCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const auto bounds = contentView()->bounds();
    // Example with a 375-point content width: right = 360, buttonX = 304, stateX = 304 - 10 - 48 =
    // 246.
    const double right = bounds.size.width - kInset;
    auto choose = chooseBtn();
    const double buttonX = right - kButtonWidth;
    if (choose) choose->setFrame({buttonX, (bounds.size.height - kButtonHeight) / 2, kButtonWidth, kButtonHeight});
    const double stateX = buttonX - 10 - kStateWidth;
    for (const auto& state : {livingLabel(), notLivingLabel()}) {
        if (state) state->setFrame({stateX, (bounds.size.height - kStateHeight) / 2, kStateWidth, kStateHeight});
    }
    if (auto avatar = avatarImageView()) {
        avatar->setFrame({kInset, (bounds.size.height - kAvatarSide) / 2, kAvatarSide, kAvatarSide});
    }
    // The name as wide as its constraint says, but never under the state label.
    const auto width = nameLabelWidth();
    // With stateX 246: room = 246 - 5 - 14 - 5 - 73 = 149. The max keeps it from going negative on
    // narrow widths.
    const double room = std::max(0.0, stateX - kGap - kGenderSide - kGap - kTextX);
    // A measured width of 200 becomes 149, so the gender picture lands at 73 + 149 + 5 = 227 and
    // ends at 241, before the state label at 246. Without the constraint the width is 0.
    const double nameWidth = std::min(width ? width->constant() : 0, room);
    if (auto name = nameLabel()) name->setFrame({kTextX, kNameTop, nameWidth, kNameHeight});
    if (auto gender = genderImageView()) {
        gender->setFrame({kTextX + nameWidth + kGap, kNameTop + (kNameHeight - kGenderSide) / 2, kGenderSide, kGenderSide});
    }
    // Sign width runs to the state label: 246 - 5 - 73 = 168.
    if (auto sign = signLabel()) sign->setFrame({kTextX, kSignTop, std::max(0.0, stateX - kGap - kTextX), kSignHeight});
}

}  // namespace tasks
