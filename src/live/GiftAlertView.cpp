#include "live/GiftAlertView.h"

#include <cmath>
#include <string>
#include <utility>

#include "foundation/Timer.h"
#include "live/GiftBottomView.h"
#include "live/GiftView.h"
#include "shell/ColorHex.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/PageControl.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"
#include "ui/TapGestureRecognizer.h"

namespace live {

std::shared_ptr<GiftAlertView> GiftAlertView::initWithGifts(std::vector<ProductGift> gifts) {
    const ui::Size screen = ui::Screen::main().size();
    auto panel = foundation::Object::create<GiftAlertView>(
        ui::Rect{0, screen.height - kDesignHeight, screen.width, kDesignHeight});
    panel->gifts_ = std::move(gifts);
    panel->setUpUI();
    return panel;
}

GiftAlertView::GiftAlertView(const ui::Rect& frame) : ui::View(frame) {}

GiftAlertView::~GiftAlertView() {
    if (timer_) timer_->invalidate();
}

std::shared_ptr<GiftView> GiftAlertView::tile(std::size_t index) const {
    if (!scrollView_ || index >= gifts_.size()) return nullptr;
    return std::dynamic_pointer_cast<GiftView>(scrollView_->viewWithTag(kTileTagBase + static_cast<long>(index)));
}

void GiftAlertView::setUpUI() {
    const double width = ui::Screen::main().size().width;
    const double height = kDesignHeight;
    setBackgroundColor(ui::Color::black().withAlpha(kBackgroundAlpha));

    // The grid: a page per eight gifts, and one more, empty, when the count is a multiple of
    // eight (no gift at all gives one empty page).
    const double gridHeight = height - kBottomBarHeight;
    const int pages = static_cast<int>(gifts_.size() / kPerPage) + 1;
    scrollView_ = ui::ScrollView::make({0, 0, width, gridHeight});
    scrollView_->setAccessibilityIdentifier("giftGrid");
    scrollView_->setBackgroundColor(ui::Color::white(kGridBackingWhite));
    scrollView_->setPagingEnabled(true);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setContentSize({width * pages, gridHeight});
    scrollView_->setDelegate(weakSelf<GiftAlertView>());
    addSubview(scrollView_);

    const double tileWidth = width / kColumns;
    const double tileHeight = gridHeight / kRows;
    std::weak_ptr<GiftAlertView> weak = weakSelf<GiftAlertView>();
    for (std::size_t i = 0; i < gifts_.size(); ++i) {
        auto tile = GiftView::load();
        const double x = tileWidth * static_cast<double>(i % kColumns) + static_cast<double>(i / kPerPage) * width;
        const double y = tileHeight * static_cast<double>((i / kColumns) % kRows);
        tile->setFrame({x, y, tileWidth, tileHeight});
        tile->setTag(kTileTagBase + static_cast<long>(i));
        tile->setAccessibilityIdentifier("gift" + std::to_string(i));
        tile->setUserInteractionEnabled(true);
        tile->addGestureRecognizer(ui::TapGestureRecognizer::make([weak, i](ui::GestureRecognizer&) {
            if (auto self = weak.lock()) self->giftViewAction(i);
        }));
        tile->setGift(gifts_[i]);
        scrollView_->addSubview(tile);
    }

    // The page dots hang from a point kPageControlGap below the grid, centred on the screen;
    // the bar starts at that point whatever the dots' height (kBottomBarHeight high, so it ends
    // a little past kDesignHeight, inside the taller frame the presenter gives the panel).
    // The room's toolbar lies right under the balance row: it gets the grid's backing too.
    barBacking_ = ui::View::make({0, gridHeight, width, kPageControlGap + kBottomBarHeight});
    barBacking_->setAccessibilityIdentifier("giftBarBacking");
    barBacking_->setBackgroundColor(ui::Color::white(kGridBackingWhite));
    addSubview(barBacking_);

    page_ = ui::PageControl::make();
    page_->setAccessibilityIdentifier("giftPages");
    page_->setNumberOfPages(pages);
    page_->setCurrentPage(0);
    const ui::Size dots = ui::PageControl::sizeForNumberOfPages(pages);
    const double pageTop = gridHeight + kPageControlGap;
    page_->setFrame({(width - dots.width) / 2, pageTop - ui::PageControl::kDotSize, dots.width,
                     ui::PageControl::kDotSize * 2});
    addSubview(page_);

    bottomView_ = GiftBottomView::load();
    bottomView_->setBackgroundColor(ui::Color::clear());
    bottomView_->setFrame({0, pageTop, width, kBottomBarHeight});
    bottomView_->setSendBlock(weakly(&GiftAlertView::sendGift));
    addSubview(bottomView_);
}

void GiftAlertView::giftViewAction(std::size_t index) {
    if (index >= gifts_.size()) return;
    selectGift_ = gifts_[index];
    if (selectGift_->name.value_or("") != kComboGiftName) overCountDown();
    // Every tile keeps the same border width; only the chosen one's shows (red).
    for (std::size_t i = 0; i < gifts_.size(); ++i) {
        auto shown = tile(i);
        if (!shown) continue;
        shown->layer()->setCornerRadius(0);
        shown->setClipsToBounds(true);
        shown->layer()->setBorderWidth(kSelectedBorderWidth);
        shown->layer()->setBorderColor(i == index ? ui::Color::red() : ui::Color::clear());
    }
}

void GiftAlertView::sendGift() {
    if (!sendGiftBlcok_) return;
    if (selectGift_ && selectGift_->name.value_or("") == kComboGiftName) showCombo();
    // A copy: the block may replace itself while it runs.
    auto block = sendGiftBlcok_;
    block(selectGift_);
}

void GiftAlertView::showCombo() {
    if (!comboImageView_) {
        comboImageView_ = ui::ImageView::make();
        comboImageView_->setImage(ui::Image::named(kComboImageName));
        comboImageView_->setAccessibilityIdentifier("comboButton");
        comboImageView_->setUserInteractionEnabled(true);
        std::weak_ptr<GiftAlertView> weak = weakSelf<GiftAlertView>();
        comboImageView_->addGestureRecognizer(ui::TapGestureRecognizer::make([weak](ui::GestureRecognizer&) {
            if (auto self = weak.lock()) self->comboImageClick();
        }));
        secondLabel_ = ui::Label::make();
        secondLabel_->setAccessibilityIdentifier("comboSeconds");
        secondLabel_->setBackgroundColor(ui::Color::clear());
        secondLabel_->setFont(ui::Font::systemFont(kSecondFontSize));
        secondLabel_->setTextColor(shell::ColorHex::hexStringToColor(kSecondColor));
        secondLabel_->setTextAlignment(ui::TextAlignment::Center);
        secondLabel_->setFrame({0, kSecondLabelCentreY - kSecondLabelHeight / 2, kComboSide, kSecondLabelHeight});
        comboImageView_->addSubview(secondLabel_);
        addSubview(comboImageView_);
    }
    // Right edge on the panel's, centred kBottomBarHeight above the panel's bottom.
    const ui::Rect b = bounds();
    comboImageView_->setFrame({b.width() - kComboSide, b.height() - kBottomBarHeight - kComboSide / 2, kComboSide,
                               kComboSide});
    comboImageView_->setHidden(false);
    if (!timer_) {
        // The timer holds the panel until the combo ends, so a closed panel still counts down.
        auto self = sharedSelf<GiftAlertView>();
        timer_ = foundation::Timer::scheduled(kComboTick, true, [self](foundation::Timer&) { self->secondComedowm(); });
    }
    if (auto send = bottomView_ ? bottomView_->sendButton() : nullptr) send->setHidden(true);
    showCount(kComboSeconds);
}

void GiftAlertView::showCount(int seconds) {
    secondsLeft_ = seconds;
    if (secondLabel_) secondLabel_->setText(std::to_string(seconds) + "s");
}

void GiftAlertView::comboImageClick() {
    showCount(kComboSeconds);
    if (!sendGiftBlcok_) return;
    auto block = sendGiftBlcok_;
    block(selectGift_);
}

void GiftAlertView::secondComedowm() {
    const int seconds = secondsLeft_;
    if (seconds <= 1) overCountDown();
    showCount(seconds - 1);
}

void GiftAlertView::overCountDown() {
    if (timer_) {
        // Dropped last: this may be the timer's own call, and it holds the panel.
        auto timer = std::move(timer_);
        timer->invalidate();
    }
    if (comboImageView_) comboImageView_->setHidden(true);
    if (auto send = bottomView_ ? bottomView_->sendButton() : nullptr) send->setHidden(false);
}

void GiftAlertView::updatePage() {
    const double width = ui::Screen::main().size().width;
    if (!page_ || !scrollView_ || width <= 0) return;
    page_->setCurrentPage(static_cast<int>(scrollView_->contentOffset().x / width));
}

void GiftAlertView::scrollViewDidEndDecelerating(ui::ScrollView&) { updatePage(); }

void GiftAlertView::scrollViewDidEndScrollingAnimation(ui::ScrollView&) { updatePage(); }

}  // namespace live
