/*
 * Builds a drop-down title menu. The constructor makes the title source and the arrow, and the
 * table is created lazily on first use. showFromView adds a full-window tap catcher and the sized
 * popover to the key window, then fades the popover in. close fades it out, removes both views and
 * reports a row choice to the stored block.
 */
#include "widgets/PopoverView.h"

#include <algorithm>

#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/ViewAnimation.h"
#include "ui/Window.h"

namespace widgets {

namespace {
constexpr double kCornerRadius = 5;
constexpr double kBorderWidth = 1;
}  // namespace

PopoverView::PopoverView(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::clear());
    menuSource_ = std::make_shared<TitleListSource>(
        kCellIdentifier, [](ui::TableViewCell& cell) { cell.textLabel()->setFont(ui::Font::systemFont(kFontSize)); });
    arrowView_ = foundation::Object::create<PopoverArrow>(ui::Rect{});
    addSubview(arrowView_);
}

void PopoverView::didCreate() {
    ui::View::didCreate();
    // Placing the table below the arrow lets the arrow, which reaches 1 pt past kTableTop, cover
    // the table's top border where the two meet.
    insertSubviewBelow(tableView(), arrowView_.get());
}

const std::shared_ptr<ui::TableView>& PopoverView::tableView() {
    if (tableView_) return tableView_;
    // Row selection is routed weakly to close, so a tapped row fades the menu out and reports its
    // index.
    menuSource_->setSelection(weakly(&PopoverView::close));
    tableView_ = TitleListSource::makeMenuTable(menuSource_, kRowHeight);
    tableView_->setSeparatorColor(PopoverArrow::outlineColor());
    tableView_->setSeparatorInset({});
    tableView_->setLayoutMargins({});
    return tableView_;
}

void PopoverView::showFromView(const std::shared_ptr<ui::View>& view, SelectedBlock selected) {
    if (selected) selectedBlock_ = std::move(selected);
    auto window = ui::Window::keyWindow();
    if (!view || !window) return;

    // Any earlier catcher is removed first, so showing the menu again leaves only one catcher in
    // the window.
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = ui::View::make(window->bounds());
    backgroundView_->setBackgroundColor(ui::Color::clear());
    std::weak_ptr<PopoverView> weak = weakSelf<PopoverView>();
    backgroundView_->addGestureRecognizer(ui::TapGestureRecognizer::make([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->hide();
    }));
    window->addSubview(backgroundView_);

    auto& table = tableView();
    TitleListSource::reload(*table);
    // Example: with a screen width of 375 and a widest title of 100, the width is min(180, 345) =
    // 180. An anchor middle of 350 gives x = 260, which overflows 370 and is pulled back to 190.
    // The arrow then starts at 350 - 190 - 7 = 153.
    const ui::Rect anchor = view->convertRect(view->bounds(), nullptr);
    const double middle = anchor.midX();
    const double screenWidth = ui::Screen::main().bounds().width();
    const double width =
        std::min(menuSource_->widestTitle(ui::Font::systemFont(kFontSize)) + kExtraWidth, screenWidth - kScreenInset);
    double x = middle - width / 2;
    if (x + width > screenWidth - kEdgeMargin) x = screenWidth - kEdgeMargin - width;
    if (x < kEdgeMargin) x = kEdgeMargin;
    const double contentHeight = table->contentSize().height;
    setFrame({x, anchor.maxY() + kGapBelowView, width, contentHeight + kTableTop});
    arrowView_->setFrame({middle - x - 7, 0, kArrowWidth, kArrowHeight});
    table->setFrame({0, kTableTop, width, contentHeight});

    setAlpha(0);
    window->addSubview(sharedSelf<PopoverView>());
    ui::ViewAnimation::animate(kFadeIn, [this] { setAlpha(1); });
}

void PopoverView::hide() { close(std::nullopt); }

void PopoverView::close(std::optional<long> choice) {
    // The strong copy keeps the popover alive until the fade-out completion has finished with it,
    // and the choice is reported before the popover leaves the window.
    auto self = sharedSelf<PopoverView>();
    ui::ViewAnimation::animate(kFadeOut, [this] { setAlpha(0); },
                               [self, choice](bool) {
                                   if (self->backgroundView_) {
                                       self->backgroundView_->removeFromSuperview();
                                       self->backgroundView_.reset();
                                   }
                                   // A copy runs: the block may show the menu again with a new block.
                                   if (auto block = self->selectedBlock_; choice && block) block(*choice);
                                   self->removeFromSuperview();
                               });
}

void PopoverView::layoutSubviews() {
    ui::View::layoutSubviews();
    // Calling tableView() here makes sure the table exists before its layer is styled. The styling
    // is applied again on every layout pass.
    auto& l = *tableView()->layer();
    l.setCornerRadius(kCornerRadius);
    l.setBorderWidth(kBorderWidth);
    l.setBorderColor(PopoverArrow::outlineColor());
}

}  // namespace widgets
