/*
 * Builds the reminder row and tracks its switch so that only the user's moves reach
 * switchClickAction. The registered builder adds the avatar, name and switch as outlets of the
 * content view. awakeFromNib binds the switch's reports to switchReported and records the position
 * the switch ends up in after setup. switchOn_ is the state these methods share: setUser and
 * showPosition set it before they move the switch, and sendPendingMove compares the switch against
 * it. A report of the cell's own move therefore finds the two equal and sends nothing.
 */
#include "profile/LivingRemindCell.h"

#include <utility>

#include "shell/BaseViewController.h"
#include "shell/ColorHex.h"
#include "shell/ImageViewAvatar.h"
#include "ui/Font.h"
#include "ui/LayoutBuilder.h"
#include "ui/LayoutConstraintMaker.h"
#include "ui/LayoutRegistry.h"

namespace profile {

namespace {

using ui::LayoutConstraintMaker;

constexpr double kMargin = 15;
constexpr double kRemindAvatarSide = 43;
constexpr double kSwitchWidth = 46;
constexpr double kSwitchHeight = 28;

}  // namespace

LivingRemindCell::LivingRemindCell(Style style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

void LivingRemindCell::registerLayout() {
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        auto cell = b.topLevel(foundation::Object::create<LivingRemindCell>(Style::Default, reuseIdentifier()));
        cell->setFrame({0, 0, ui::TableViewCell::kDefaultWidth, kHeight});
        auto avatar = ui::ImageView::make();
        auto name = ui::Label::make();
        name->setFont(ui::Font::systemFont(15));
        name->setTextColor(ui::Color::white(0.2));
        // The switch is made at 46x28 and is also pinned to that size.
        auto toggle = widgets::RLKSwitch::make(ui::Rect{0, 0, kSwitchWidth, kSwitchHeight});
        b.outletSubviews(cell, *cell->contentView(), {{"avatarImageView", avatar},
                                                      {"nameLabel", name},
                                                      {"switchView", toggle}});
        LayoutConstraintMaker::make(avatar, [](LayoutConstraintMaker& make) {
            make.left().equalTo(kMargin);
            make.centerY().equalToSuperview();
            make.size().equalTo(kRemindAvatarSide);
        });
        LayoutConstraintMaker::make(toggle, [](LayoutConstraintMaker& make) {
            make.right().equalTo(-kMargin);
            make.centerY().equalToSuperview();
            make.width().equalTo(kSwitchWidth);
            make.height().equalTo(kSwitchHeight);
        });
        // The name fills the space between the avatar and the switch, with a 12 gap on each side.
        LayoutConstraintMaker::make(name, [&](LayoutConstraintMaker& make) {
            make.left().equalTo(avatar, ui::LayoutAttribute::Right).offset(12);
            make.right().equalTo(toggle, ui::LayoutAttribute::Left).offset(-12);
            make.verticalEdges().equalToSuperview();
        });
    });
}

void LivingRemindCell::unregisterLayout() { ui::LayoutRegistry::shared().remove(kLayoutName); }

void LivingRemindCell::awakeFromNib() {
    // The binding is set before the null check, so it exists even when the switch outlet is
    // missing.
    switchValueChange = weakly(&LivingRemindCell::switchReported);
    auto toggle = switchView();
    if (!toggle) return;
    // The delegate is handed as a weak_ptr, so the switch does not keep the cell alive.
    toggle->setDelegate(std::weak_ptr<widgets::RLKSwitchDelegate>(sharedSelf<LivingRemindCell>()));
    // Made on, the switch has moved itself to off; each colour re-runs that position.
    switchOn_ = toggle->isOn();
    toggle->setOnTintColor(shell::BaseViewController::themeColor());
    toggle->setOffTintColor(shell::ColorHex::hexStringToColor("FFFFFF"));
    toggle->setOnBackgroundColor(shell::ColorHex::hexStringToColor("F4A19A"));
    toggle->setOffBackgroundColor(shell::ColorHex::hexStringToColor("D6D6D6"));
    toggle->setTintColor(ui::Color::white(0.8252));
}

void LivingRemindCell::setUser(const NoticeUser& user, bool on) {
    user_ = user;
    // The move comes before canSelect_ is set: when its report comes in, the switch equals
    // switchOn_, so nothing is sent for the fill itself.
    showPosition(on);
    if (auto avatar = avatarImageView()) shell::ImageViewAvatar::setHeader(avatar, user.avatar.value_or(""));
    if (auto name = nameLabel()) name->setText(user.name.value_or(""));
    canSelect_ = true;
}

void LivingRemindCell::showPosition(bool on) {
    switchOn_ = on;
    if (auto toggle = switchView()) toggle->setOn(on, true);
}

void LivingRemindCell::switchReported(widgets::RLKSwitch& sender, bool on) {
    // A later move has overtaken this one: the later one's report decides.
    if (on != sender.isOn()) return;
    // The report is handled in the same way as a pending move: only a position that differs from
    // switchOn_ is sent.
    sendPendingMove();
}

void LivingRemindCell::sendPendingMove() {
    auto toggle = switchView();
    // When the positions are equal, either nothing happened or it was the cell's own move.
    if (!toggle || toggle->isOn() == switchOn_) return;
    switchOn_ = toggle->isOn();
    // switchOn_ is updated even when nothing is sent, so a move on a row that was never filled is
    // absorbed rather than sent later.
    if (canSelect_ && switchClickAction) switchClickAction(switchOn_);
}

void LivingRemindCell::prepareForReuse() {
    // This runs before the cell is filled again: an unreported move is sent through the old
    // switchClickAction, which still names the row's previous user.
    sendPendingMove();
    ui::TableViewCell::prepareForReuse();
}

}  // namespace profile
