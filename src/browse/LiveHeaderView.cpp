/*
 * Builds the header once in didCreate from the frame it was made with. The title and arrow go at
 * fixed spots, and the carousel fills the rest at screen width, with this view as its data source
 * and delegate. After setLivesData reloads the carousel, the carousel pulls its count and cards
 * from the methods here and reports taps back. Title-row touches are caught in touchesBegan.
 * Subview frames are set only in didCreate.
 */
#include "browse/LiveHeaderView.h"

#include <algorithm>
#include <cmath>

#include "browse/HotestLiveControl.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/PanGestureRecognizer.h"
#include "ui/Screen.h"
#include "ui/Touch.h"

namespace browse {

LiveHeaderView::LiveHeaderView(const ui::Rect& frame) : ui::View(frame) {}

void LiveHeaderView::didCreate() {
    ui::View::didCreate();
    setBackgroundColor(ui::Color::white());
    const double width = bounds().width();
    const double height = bounds().height();

    titleLabel_ = ui::Label::make();
    titleLabel_->setFrame({kTitleLeft, 0, width, kTitleRowHeight});
    titleLabel_->setText(std::string(kTitle));
    titleLabel_->setFont(ui::Font::systemFont(kTitleFontSize));
    titleLabel_->setTextColor(ui::Color::rgb(40 / 255.0, 40 / 255.0, 40 / 255.0));
    addSubview(titleLabel_);

    imgArrow_ = ui::ImageView::make();
    imgArrow_->setImage(ui::Image::named(kArrowImage));
    // The arrow is centred in the 40-pt row at (40 - 15) / 2 = 12.5 pt from the top, 10 pt in from
    // the right.
    imgArrow_->setFrame({width - kArrowRightInset - kArrowWidth, (kTitleRowHeight - kArrowHeight) / 2, kArrowWidth,
                         kArrowHeight});
    imgArrow_->setAccessibilityIdentifier("hotLiveArrow");
    addSubview(imgArrow_);

    carouselView_ = ui::CarouselView::make(
        {0, kTitleRowHeight, ui::Screen::main().size().width, std::max(0.0, height - kTitleRowHeight)});
    carouselView_->setAccessibilityIdentifier("hotLiveCarousel");
    carouselView_->setDataSource(weakSelf<LiveHeaderView>());
    carouselView_->setDelegate(weakSelf<LiveHeaderView>());
    // The ring turns only for sideways drags: an upward or downward drag that starts on a card
    // belongs to the list around the header (scrolling, pull-to-refresh).
    for (const auto& recognizer : carouselView_->gestureRecognizers()) {
        // Only pan recognizers get the direction test; the carousel's other recognizers are left
        // unchanged.
        if (!std::dynamic_pointer_cast<ui::PanGestureRecognizer>(recognizer)) continue;
        recognizer->setShouldBegin([carousel = std::weak_ptr<ui::CarouselView>(carouselView_)](ui::GestureRecognizer& r) {
            auto view = carousel.lock();
            auto& pan = static_cast<ui::PanGestureRecognizer&>(r);
            const ui::Point moved = pan.translationInView(view.get());
            // Equal magnitudes count as sideways, so a drag of (10, 10) still turns the ring.
            return std::abs(moved.x) >= std::abs(moved.y);
        });
    }
    addSubview(carouselView_);
}

void LiveHeaderView::setLivesData(std::optional<std::vector<live::LiveInfo>> rooms) {
    // A nullopt list shows zero cards.
    livesData_ = std::move(rooms);
    carouselView_->reloadData();
}

int LiveHeaderView::numberOfItemsInCarousel(ui::CarouselView&) {
    return livesData_ ? static_cast<int>(livesData_->size()) : 0;
}

std::shared_ptr<ui::View> LiveHeaderView::carouselViewForItemAtIndex(ui::CarouselView&, int index,
                                                                     std::shared_ptr<ui::View> reusingView) {
    // Reuses the handed-back view when it is a card; otherwise it makes one at the default 150 x
    // 267.
    auto card = std::dynamic_pointer_cast<HotestLiveControl>(reusingView);
    if (!card) card = HotestLiveControl::make();
    // An index out of range returns the card unfilled, so a reused card keeps what it showed last.
    if (livesData_ && index >= 0 && index < static_cast<int>(livesData_->size())) {
        card->setLiveInfo((*livesData_)[static_cast<std::size_t>(index)]);
    }
    return card;
}

void LiveHeaderView::carouselDidSelectItemAtIndex(ui::CarouselView&, int index) {
    // Ignores taps when there is no block, no data or an index outside the rooms.
    if (!onClickLiveBlock || !livesData_ || index < 0 || index >= static_cast<int>(livesData_->size())) return;
    // A copy: the block may replace the list (a refresh) while it runs.
    const live::LiveInfo room = (*livesData_)[static_cast<std::size_t>(index)];
    onClickLiveBlock(room);
}

void LiveHeaderView::touchesBegan(const ui::TouchSet& touches) {
    ui::View::touchesBegan(touches);
    if (!onGotoMoreHotLiveBlock) return;
    for (const auto& touch : touches) {
        // Tested in this view's coordinates. The first touch inside the title row fires the block
        // and ends the loop, so a multi-touch fires it once.
        if (touch && titleRow().contains(touch->locationInView(this))) {
            // A copy, so the block can replace onGotoMoreHotLiveBlock while it runs.
            const Block block = onGotoMoreHotLiveBlock;
            block();
            return;
        }
    }
}

}  // namespace browse
