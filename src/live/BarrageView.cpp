/*
 * Builds, shows and retires the enter banners described in BarrageView.h. A banner comes from the
 * registered layout "BarrageView", whose two labels are found again through named outlets.
 * showBarrageView places the banner, hides it at alpha 0, queues the entry and starts animate.
 * From there animate, fadeOut and finishEntry form a chain through animation completions. Each
 * completion holds the banner weakly and stops once the banner is freed or taken off its parent.
 */
#include "live/BarrageView.h"

#include <algorithm>

#include "live/BarrageNameLabel.h"
#include "shell/BaseViewController.h"
#include "shell/ToolMethod.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/LayoutBuilder.h"
#include "ui/LayoutRegistry.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/ViewAnimation.h"

namespace live {

namespace {

constexpr double kLevelFontSize = 11;
constexpr double kContentFontSize = 13;
constexpr double kInsetX = 10;
constexpr double kGap = 5;
constexpr double kLabelHeight = 15;
constexpr double kContentPadding = 8;  // each side of the announcement's text

}  // namespace

// Registers the layout: a clear top-level banner holding the level label and the announcement
// label, in that order. The labels are published as the outlets "levelLabel" and "contentLabel",
// which the accessors below look up.
void BarrageView::registerLayout() {
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        auto banner = b.topLevel(foundation::Object::create<BarrageView>(ui::Rect{}));
        banner->setBackgroundColor(ui::Color::clear());

        auto level = b.add(ui::Label::make());
        level->setFont(ui::Font::systemFont(kLevelFontSize));
        level->setTextColor(ui::Color::white());
        level->setTextAlignment(ui::TextAlignment::Center);
        level->setBackgroundColor(shell::BaseViewController::themeColor());
        banner->addSubview(level);

        auto content = b.add(BarrageNameLabel::make());
        content->setFont(ui::Font::systemFont(kContentFontSize));
        content->setTextColor(ui::Color::white());
        content->setTextAlignment(ui::TextAlignment::Center);
        content->setBackgroundColor(ui::Color::black().withAlpha(0.3));
        banner->addSubview(content);

        b.namedOutlet(banner, "levelLabel", level);
        b.namedOutlet(banner, "contentLabel", content);
    });
}

void BarrageView::unregisterLayout() { ui::LayoutRegistry::shared().remove(kLayoutName); }

BarrageView::BarrageView(const ui::Rect& frame) : ui::View(frame) {}

std::shared_ptr<ui::Label> BarrageView::levelLabel() const { return outlet<ui::Label>("levelLabel"); }

std::shared_ptr<BarrageNameLabel> BarrageView::contentLabel() const {
    return outlet<BarrageNameLabel>("contentLabel");
}

// Rounds both labels into pills. The level label is kLabelHeight (15) tall, so its radius is 7.5.
// The announcement is laid out 4 pt taller (19), so its radius is 15 / 2 + 2 = 9.5.
void BarrageView::awakeFromNib() {
    if (auto level = levelLabel()) {
        level->layer()->setCornerRadius(7.5);
        level->layer()->setMasksToBounds(true);
    }
    if (auto content = contentLabel()) {
        content->layer()->setCornerRadius(kLabelHeight / 2 + 2);
        content->layer()->setMasksToBounds(true);
    }
}

std::shared_ptr<BarrageView> BarrageView::showBarrageView(const LiveMessage& entry,
                                                          const std::shared_ptr<ui::View>& parent,
                                                          const ui::Rect& frame, NameClick nameClick) {
    // Registers the layout lazily, so the first banner works without a prior registerLayout call.
    if (!ui::LayoutRegistry::shared().contains(kLayoutName)) registerLayout();
    auto banner = ui::LayoutRegistry::shared().load<BarrageView>(kLayoutName);
    // Returns nullptr, adding nothing, when the layout does not load or there is no parent.
    if (!banner || !parent) return nullptr;
    banner->setFrame(frame);
    banner->nameClick_ = std::move(nameClick);
    parent->addSubview(banner);
    banner->setHidden(false);
    banner->setAlpha(0);
    banner->notiArray_.push_back(entry);
    // Starts the cycle only when this entry is the only one queued. An entry queued behind a
    // showing one waits for finishEntry.
    if (banner->notiArray_.size() == 1) banner->animate(frame);
    return banner;
}

void BarrageView::animate(const ui::Rect& frame) {
    if (notiArray_.empty()) return;
    const LiveMessage& entry = notiArray_.front();
    auto level = levelLabel();
    auto content = contentLabel();
    // A missing level gives "Lv." and a missing name gives just the enter text.
    if (level) level->setText("Lv." + entry.level.value_or(""));
    if (content) {
        content->setUserId(entry.userId);
        content->setText(entry.name.value_or("") + kEnterFormat);
        content->setUserInteractionEnabled(true);
        // The tap recogniser is added once, so later entries on the same banner do not stack
        // several taps.
        if (content->gestureRecognizers().empty()) {
            content->addGestureRecognizer(ui::TapGestureRecognizer::make(
                [weak = weakSelf<BarrageView>()](ui::GestureRecognizer&) {
                    if (auto self = weak.lock()) self->nameClickAction();
                }));
        }
    }
    setNeedsLayout();
    std::weak_ptr<BarrageView> weak = weakSelf<BarrageView>();
    ui::ViewAnimation::animate(
        kFadeInDuration, weakly(&BarrageView::setAlpha, 1),
        [weak, frame](bool) {
            if (auto self = weak.lock()) self->fadeOut(frame);
        });
}

// Runs after the fade-in ends and fades the banner back to alpha 0 over kFadeOutDuration.
void BarrageView::fadeOut(const ui::Rect& frame) {
    // Taken off its parent meanwhile: nothing more to show.
    if (!superview()) return;
    std::weak_ptr<BarrageView> weak = weakSelf<BarrageView>();
    ui::ViewAnimation::animate(
        kFadeOutDuration, weakly(&BarrageView::setAlpha, 0),
        [weak, frame](bool) {
            if (auto self = weak.lock()) self->finishEntry(frame);
        });
}

void BarrageView::finishEntry(const ui::Rect& frame) {
    if (!superview()) return;
    // Drops the entry just shown. With none left the banner leaves its parent, and otherwise the
    // next entry starts a new fade-in.
    if (!notiArray_.empty()) notiArray_.pop_front();
    if (notiArray_.empty()) {
        // Invisible now and taking no more entries.
        removeFromSuperview();
        return;
    }
    animate(frame);
}

void BarrageView::nameClickAction() {
    auto content = contentLabel();
    // Passes the user id stored on the label, which may be empty, and does nothing without a
    // nameClick.
    if (nameClick_ && content) nameClick_(content->userId());
}

void BarrageView::layoutSubviews() {
    ui::View::layoutSubviews();
    const double height = bounds().size.height;
    // Centres the 15 pt row vertically. For example a 30 pt tall banner gives y = 7.5, and a
    // banner shorter than 15 pt pins the row at 0.
    const double y = std::max(0.0, (height - kLabelHeight) / 2);
    double x = kInsetX;
    if (auto level = levelLabel()) {
        // The level label gets its text width plus 8. For example, for text 30 pt wide with
        // kInsetX 10 it spans 38 pt, and the announcement starts at x = 10 + 38 + 5 = 53.
        const double width = shell::ToolMethod::getLabelWidthWithString(level->text(), kLevelFontSize) + 8;
        level->setFrame({x, y, width, kLabelHeight});
        x += width + kGap;
    }
    if (auto content = contentLabel()) {
        const double width =
            shell::ToolMethod::getLabelWidthWithString(content->text(), kContentFontSize) + 2 * kContentPadding;
        // The announcement is its text width plus 8 pt padding per side. It is capped to the room
        // left before the right inset: in a 300 pt banner with x 53 the cap is 237. It sits 2 pt
        // higher and 4 pt taller than the level label.
        content->setFrame({x, y - 2, std::min(width, std::max(0.0, bounds().size.width - x - kInsetX)),
                           kLabelHeight + 4});
    }
}

}  // namespace live
