/*
 * Draws the gift box of the end-of-live summary: a translucent box with a caption, one cell per
 * gift laid two to a row under the caption band, and grey grid lines drawn under the cells.
 * Callers size the frame with heightForGiftCount so that every row fits.
 */
#include "live/EndLiveGiftView.h"

#include <algorithm>
#include <utility>

#include "live/EngGiftSubView.h"
#include "shell/ColorHex.h"
#include "ui/Font.h"
#include "ui/GraphicsContext.h"
#include "ui/Label.h"
#include "widgets/VJQuartz.h"

namespace live {

EndLiveGiftView::EndLiveGiftView(const ui::Rect& frame) : ui::View(frame) {}

EndLiveGiftView::~EndLiveGiftView() = default;

void EndLiveGiftView::didCreate() {
    ui::View::didCreate();
    setBackgroundColor(ui::Color::rgb(0, 0, 0, kBackgroundAlpha));
    auto caption = ui::Label::make({kCaptionInset, kCaptionInset, bounds().width(), kCaptionHeight});
    caption->setText(std::string(kCaption));
    caption->setTextColor(ui::Color::white());
    caption->setFont(ui::Font::systemFont(kCaptionFontSize));
    caption->setTextAlignment(ui::TextAlignment::Left);
    addSubview(caption);
}

double EndLiveGiftView::heightForGiftCount(std::size_t count) {
    // Rounds up: eleven gifts need six rows, 25 + 57 × 6 = 367; ten or fewer gifts stay at 310.
    const std::size_t rows = (count + 1) / 2;
    return std::max(kHeight, kCaptionBand + kRowHeight * static_cast<double>(rows));
}

void EndLiveGiftView::setGiftList(std::vector<GiftRecord> giftList) {
    giftList_ = std::move(giftList);
    for (const auto& cell : cells_) cell->removeFromSuperview();
    cells_.clear();
    const double half = bounds().width() / 2;
    for (std::size_t i = 0; i < giftList_.size(); ++i) {
        auto cell = EngGiftSubView::load();
        // A cell that fails to load is skipped and leaves its slot empty; later gifts keep the
        // place their index gives them.
        if (!cell) continue;
        // Gift i goes in column i % 2 and row i / 2: gift 3 sits at x = half, y = 25 + 57 = 82.
        cell->setFrame({half * static_cast<double>(i % 2), kCaptionBand + kRowHeight * static_cast<double>(i / 2), half,
                        kRowHeight});
        cell->setGift(giftList_[i]);
        addSubview(cell);
        cells_.push_back(cell);
    }
    setNeedsDisplay();
}

void EndLiveGiftView::drawRect(const ui::Rect& rect) {
    ui::View::drawRect(rect);
    auto* context = ui::GraphicsContext::current();
    if (!context) return;
    const double w = bounds().width();
    const double h = bounds().height();
    // Saving and restoring the state keeps this stroke colour and width out of later drawing.
    context->saveState();
    context->setStrokeColor(shell::ColorHex::hexStringToColor(kLineColor));
    context->setLineWidth(1);
    widgets::VJQuartz::drawLineFrom({w / 2, kCaptionBand}, {w / 2, h});
    // Each line marks a row's top edge; in a 310-high box they fall at 25, 82, 139, 196 and 253.
    for (double y = kCaptionBand; y < h; y += kRowHeight) widgets::VJQuartz::drawLineFrom({0, y}, {w, y});
    context->restoreState();
}

}  // namespace live
