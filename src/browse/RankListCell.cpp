/*
 * Builds the rank-list row through the layout registry and fills it from a RichRankInfo.
 * registerLayout makes the cell with its rank label, avatar, name, value label and follow button,
 * and gives them to the cell as outlets. awakeFromNib rounds and borders the follow button.
 * setRichRankInfo keeps the entry and writes each part, leaving the value line to the RankListKind
 * of the cell's type_. showFollowed marks the kept entry followed and restyles the button, and a
 * tap on the button only calls attentButtonBlock.
 */
#include "browse/RankListCell.h"

#include <string>
#include <utility>

#include "browse/RankListKind.h"
#include "shell/ColorHex.h"
#include "shell/ImageViewAvatar.h"
#include "ui/Font.h"
#include "ui/Layer.h"
#include "ui/LayoutRegistry.h"

namespace browse {

namespace {

constexpr double kFollowWidth = 60;
constexpr double kFollowHeight = 26;
constexpr double kFollowRightInset = 15;

std::shared_ptr<ui::Label> label(const ui::Rect& frame, double size) {
    auto l = ui::Label::make(frame);
    l->setFont(ui::Font::systemFont(size));
    return l;
}

}  // namespace

void RankListCell::registerLayout() {
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        auto cell = b.topLevel(
            foundation::Object::create<RankListCell>(ui::TableViewCell::Style::Default, std::string(kReuseIdentifier)));
        cell->setFrame({0, 0, ui::TableViewCell::kDefaultWidth, kHeight});
        const auto& content = cell->contentView();
        auto rank = b.add(label({10, 22, 52, 18}, 13));
        rank->setTextColor(shell::ColorHex::hexStringToColor("9C9C9C"));
        auto avatar = b.add(ui::ImageView::make(ui::Rect{64, 9, 45, 45}));
        auto name = b.add(label({119, 12, 140, 18}, 15));
        auto value = b.add(label({119, 34, 140, 16}, 12));
        // Only the size counts here; layoutSubviews sets the position from the content width.
        auto follow = b.add(ui::Button::make(ui::Button::Type::Custom, ui::Rect{0, 18, kFollowWidth, kFollowHeight}));
        follow->titleLabel()->setFont(ui::Font::systemFont(13));
        b.outletSubviews(cell, *content,
                         {{"rankValueLabel", rank},
                          {"avatarImageView", avatar},
                          {"nameLabel", name},
                          {"valueLabel", value},
                          {"attentButton", follow}});
        b.action(follow, ui::ControlEvent::TouchUpInside, cell, "attentButtonAction:");
    });
}

void RankListCell::unregisterLayout() { ui::LayoutRegistry::shared().remove(kLayoutName); }

RankListCell::RankListCell(Style style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
    // The name must match the action registerLayout wires to the follow button.
    defineAction("attentButtonAction:", [this](ui::Control&) { attentButtonAction(); });
}

void RankListCell::awakeFromNib() {
    // Each outlet is checked, so a cell built without the layout skips styling.
    if (auto follow = attentButton()) {
        follow->layer()->setCornerRadius(5);
        follow->layer()->setMasksToBounds(true);
        follow->layer()->setBorderWidth(1);
        follow->layer()->setBorderColor(shell::ColorHex::hexStringToColor(kFollowColor));
    }
}

void RankListCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    if (auto follow = attentButton()) {
        // The button is right-aligned and vertically centred: a 375-pt content view puts it at x =
        // 375 - 15 - 60 = 300.
        follow->setFrame({contentView()->bounds().size.width - kFollowRightInset - kFollowWidth,
                          (kHeight - kFollowHeight) / 2, kFollowWidth, kFollowHeight});
    }
}

void RankListCell::setRichRankInfo(const RichRankInfo& entry) {
    // The entry is kept so showFollowed can update it later. Any part missing from the layout is
    // skipped.
    richRankInfo_ = entry;
    if (auto rank = rankValueLabel()) rank->setText("NO." + std::to_string(entry.rankValue));
    // A missing avatar or name is written as an empty string.
    if (auto avatar = avatarImageView()) shell::ImageViewAvatar::setHeader(avatar, entry.avatar.value_or(""));
    if (auto name = nameLabel()) name->setText(entry.name.value_or(""));
    if (auto follow = attentButton()) {
        RankListKind::showFollowButton(*follow, entry.isFollowed, kFollowColor, kFollowedColor);
    }
    // The value line is written only when RankListKind knows type_. Otherwise the label keeps
    // whatever text it had, which in a reused cell is the previous entry's.
    if (auto kind = RankListKind::of(type_); kind && valueLabel()) valueLabel()->setAttributedText(kind->valueText(entry));
}

void RankListCell::showFollowed() {
    // Before any entry has been set, only the button changes.
    if (richRankInfo_) richRankInfo_->isFollowed = true;
    if (auto follow = attentButton()) RankListKind::showFollowButton(*follow, true, kFollowColor, kFollowedColor);
}

void RankListCell::attentButtonAction() {
    // With no block set, a tap does nothing.
    if (attentButtonBlock) attentButtonBlock();
}

}  // namespace browse
