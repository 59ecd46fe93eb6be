/*
 * A balloon popover with an arrow. showAtPoint records the content, the container, the arrow point
 * and the direction, and spreads an overlay over the container. show then inserts the content and
 * the popover and grows the popover from zero scale. The frame itself is worked out once in the
 * next layoutSubviews, and drawRect paints the body and arrow from the arrowTipX_ that this layout
 * leaves. The showAtView forms turn an anchor view into an arrow point and a direction, and the
 * title-menu form uses a table of titles as content. dismiss shrinks the popover and then removes
 * the content, the overlay and the popover.
 */
#include "widgets/VZPopover.h"

#include <algorithm>

#include "foundation/Device.h"
#include "ui/GraphicsContext.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/ViewAnimation.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace widgets {

namespace {

// Spring damping and velocity are only used on the spring branch of show.
constexpr double kSpringDamping = 0.7;
constexpr double kSpringVelocity = 3;
// dismiss shrinks the popover to this scale, nearly nothing, before removing it.
constexpr double kDismissScale = 0.0001;
// The overlay's black alpha in the dimmed mask mode.
constexpr double kDimmedOverlayAlpha = 0.1;

// Whether the device runs system 7.0 or later, which the spring growth needs; older systems
// grow the balloon without the spring.
bool systemIsVersion7OrLater() { return foundation::Device::systemVersion() >= 7; }

// The same font styles the menu cells and measures their titles, so the measured width matches the
// drawn text.
ui::Font menuFont() { return ui::Font::systemFont(VZPopover::kMenuFontSize); }

}  // namespace

// The frame argument is ignored. The real frame comes from layoutSubviews. The system check is
// read once, here.
VZPopover::VZPopover(const ui::Rect&) : ui::View(ui::Rect{}), isSystem7OrLater_(systemIsVersion7OrLater()) {
    // The view's own background stays clear because drawRect paints the balloon in contentColor_.
    // A filled background would also cover the corners beside the arrow.
    ui::View::setBackgroundColor(ui::Color::clear());
    setApplyShadow(true);
    // Every cell the menu source configures gets the menu font.
    menuSource_ = std::make_shared<TitleListSource>(
        kCellIdentifier, [](ui::TableViewCell& cell) { cell.textLabel()->setFont(menuFont()); });
}

VZPopover::~VZPopover() = default;

void VZPopover::setContentColor(const ui::Color& color) {
    contentColor_ = color;
    // drawRect reads contentColor_, so a new colour needs a redraw.
    setNeedsDisplay();
}

void VZPopover::setBackgroundColor(std::optional<ui::Color> color) {
    // The inherited background is forced clear. A given colour becomes the balloon's colour
    // instead, and nullopt leaves that colour as it was.
    ui::View::setBackgroundColor(ui::Color::clear());
    if (color) setContentColor(*color);
}

void VZPopover::setApplyShadow(bool on) {
    applyShadow_ = on;
    auto& l = *layer();
    if (on) {
        l.setShadowColor(ui::Color::rgb(51 / 255.0, 51 / 255.0, 51 / 255.0, 0.9));
        l.setShadowOffset({0, 2});
        l.setShadowOpacity(0.5);
        l.setShadowRadius(2);
    } else {
        // Turning the shadow off resets every shadow property that turning it on sets.
        l.setShadowColor(std::nullopt);
        l.setShadowOffset({0, 0});
        l.setShadowOpacity(0);
        l.setShadowRadius(0);
    }
}

const std::shared_ptr<ui::TableView>& VZPopover::tableView() {
    // The table is built once. Its selection handler is bound weakly, so the table does not keep
    // the popover alive.
    if (tableView_) return tableView_;
    menuSource_->setSelection(weakly(&VZPopover::menuRowTapped));
    tableView_ = TitleListSource::makeMenuTable(menuSource_, kMenuRowHeight);
    return tableView_;
}

// --- showing -------------------------------------------------------------------------------

void VZPopover::showAtPoint(ui::Point point, unsigned position, const std::shared_ptr<ui::View>& content,
                            const std::shared_ptr<ui::View>& container) {
    // Without content or a container, nothing is shown and no state changes.
    if (!content || !container) return;
    // The overlay is built once and reused on later shows. Its tap handler dismisses through a
    // weak pointer.
    if (!blackOverlay_) {
        blackOverlay_ = foundation::Object::create<ui::Control>();
        blackOverlay_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
        std::weak_ptr<VZPopover> weak = weakSelf<VZPopover>();
        blackOverlay_->addTarget(
            [weak](ui::Control&) {
                if (auto self = weak.lock()) self->dismiss();
            },
            ui::ControlEvent::TouchUpInside);
    }
    blackOverlay_->setFrame(container->bounds());
    // In the clear mode the overlay takes no touches, so taps pass through and do not dismiss. In
    // the other modes a tap outside the balloon dismisses it.
    blackOverlay_->setUserInteractionEnabled(maskType_ != kMaskClear);
    if (maskType_ == kMaskDimmed) {
        blackOverlay_->setBackgroundColor(ui::Color::black().withAlpha(kDimmedOverlayAlpha));
    } else if (maskType_ == kMaskClear) {
        blackOverlay_->setBackgroundColor(ui::Color::clear());
    } else {
        blackOverlay_->setBackgroundColor(std::nullopt);
    }
    // The overlay is added before show adds the popover, so the overlay lies beneath it.
    container->addSubview(blackOverlay_);

    containerView_ = container;
    contentView_ = content;
    popoverPosition_ = position;
    arrowShowPoint_ = point;

    ui::Size size = content->frame().size;
    // With an inset, the balloon grows by the inset around the content; for example, 200 x 100
    // content with 10 on every side gives 220 x 120. Without an inset, the content itself is
    // rounded and clipped to match the balloon's corners.
    if (contentInset_ != ui::EdgeInsets{}) {
        size.width += contentInset_.left + contentInset_.right;
        size.height += contentInset_.top + contentInset_.bottom;
    } else {
        content->layer()->setCornerRadius(cornerRadius_);
        content->setClipsToBounds(true);
    }
    // Only this size is used by layoutSubviews. The kept origin plays no part in the placement.
    contentViewFrame_ = {content->frame().origin, size};
    show();
}

void VZPopover::show() {
    auto content = contentView();
    auto container = containerView();
    if (!content || !container) return;
    // The flag limits the placement to the next layout pass. Other layout passes leave the frame
    // alone.
    needsPopoverLayout_ = true;
    setNeedsLayout();
    setNeedsDisplay();

    // When the popover opens downwards the arrow is on top, so the content moves down by the
    // arrow's height.
    const double arrowShift = popoverPosition_ == kPositionDown ? arrowSize_.height : 0;
    content->setFrame({contentInset_.left, contentInset_.top + arrowShift, content->frame().size.width,
                       content->frame().size.height});
    addSubview(content);
    container->addSubview(sharedSelf<VZPopover>());

    // Growth starts from zero scale around the anchor point that layoutSubviews puts on the arrow
    // tip.
    setTransform(ui::AffineTransform::makeScale(0, 0));
    std::weak_ptr<VZPopover> weak = weakSelf<VZPopover>();
    auto grow = [this] { setTransform(ui::AffineTransform::identity()); };
    // The completion holds only a weak pointer, so a popover destroyed before the animation ends
    // skips didShowHandler_.
    auto shown = [weak](bool) {
        auto self = weak.lock();
        if (self && self->didShowHandler_) self->didShowHandler_();
    };
    // The spring needs both the option and a system version of 7 or later. Otherwise a plain
    // animation runs with the same duration.
    if (animationSpring_ && isSystem7OrLater_) {
        ui::ViewAnimation::animateWithSpring(animationIn_, 0, kSpringDamping, kSpringVelocity, 0, grow, shown);
    } else {
        ui::ViewAnimation::animate(animationIn_, 0, 0, grow, shown);
    }
}

void VZPopover::layoutSubviews() {
    ui::View::layoutSubviews();
    if (!needsPopoverLayout_) return;
    needsPopoverLayout_ = false;
    auto container = containerView();
    // With no container, the screen's width bounds the placement.
    const double containerWidth = container ? container->bounds().width() : ui::Screen::main().bounds().width();
    const double w = contentViewFrame_.size.width;
    const double h = contentViewFrame_.size.height;
    const ui::Point tip = arrowShowPoint_;

    // Centred on the arrow, then kept inside the container's sides.
    double x = tip.x - w / 2;
    // Content at least as wide as the container gets no side margin and just touches the edges.
    const double margin = w < containerWidth ? sideEdge_ : 0;
    if (x + w > containerWidth) {
        // For example, a tip at x 300, width 200, container width 320 and side edge 10 give x =
        // 200. Since 400 > 320, x = 200 - (80 + 10) = 110, so arrowTipX_ = 190.
        x -= (x + w - containerWidth) + margin;
    } else if (x < 0) {
        x += -x + margin;
    }
    // The arrow tip is kept in the popover's own coordinates for drawRect and for the anchor.
    arrowTipX_ = tip.x - x;

    // The anchor sits on the arrow tip, so the growth and the shrinking happen around it. A
    // content without width keeps the anchor in the middle.
    const double anchorX = w > 0 ? arrowTipX_ / w : 0.5;
    const bool up = popoverPosition_ == kPositionUp;
    // When opening upwards, the popover's bottom edge lands on the tip. When opening downwards,
    // its top edge does.
    const double y = up ? tip.y - h - arrowSize_.height : tip.y;
    layer()->setAnchorPoint({anchorX, up ? 1.0 : 0.0});
    // Placing the frame after the anchor moved sets the position that keeps it in place.
    setFrame({x, y, w, h + arrowSize_.height});
    setNeedsDisplay();
}

void VZPopover::drawRect(const ui::Rect&) {
    ui::GraphicsContext* cx = ui::GraphicsContext::current();
    if (!cx) return;
    const ui::Rect b = bounds();
    const double arrowH = arrowSize_.height;
    // Any position other than up is drawn with the arrow on top.
    const bool down = popoverPosition_ != kPositionUp;
    const ui::Rect body = down ? ui::Rect{0, arrowH, b.width(), b.height() - arrowH}
                               : ui::Rect{0, 0, b.width(), b.height() - arrowH};
    const double baseY = down ? arrowH : b.height() - arrowH;
    const double tipY = down ? 0 : b.height();
    cx->setFillColor(contentColor_);
    cx->beginPath();
    cx->addRoundedRect(body, cornerRadius_);
    // With arrowTipX_ 190 and an arrow width of 20, the arrow's base runs from 180 to 200 on the
    // body's edge.
    cx->moveTo({arrowTipX_ - arrowSize_.width / 2, baseY});
    cx->lineTo({arrowTipX_, tipY});
    cx->lineTo({arrowTipX_ + arrowSize_.width / 2, baseY});
    cx->closePath();
    // The body and the arrow are in one path and filled once, so they join as one shape.
    cx->fillPath();
}

void VZPopover::dismiss() {
    // A popover that is not on screen has nothing to dismiss.
    if (!superview()) return;
    // The completion holds a strong pointer, so the popover stays alive until it is removed and
    // the handler has run, even if the caller lets it go.
    auto self = sharedSelf<VZPopover>();
    ui::ViewAnimation::animate(
        animationOut_, 0, ui::ViewAnimation::BeginFromCurrentState,
        [this] { setTransform(ui::AffineTransform::makeScale(kDismissScale, kDismissScale)); },
        [self](bool) {
            if (auto content = self->contentView()) content->removeFromSuperview();
            if (self->blackOverlay_) self->blackOverlay_->removeFromSuperview();
            self->removeFromSuperview();
            if (self->didDismissHandler_) self->didDismissHandler_();
        });
}

// --- anchored forms ------------------------------------------------------------------------

void VZPopover::showAtView(const std::shared_ptr<ui::View>& anchor, unsigned position,
                           const std::shared_ptr<ui::View>& content, const std::shared_ptr<ui::View>& container) {
    if (!anchor || !content || !container) return;
    // The anchor's bounds are converted into the container's coordinates, which is where
    // showAtPoint places the popover.
    const ui::Rect rect = anchor->convertRect(anchor->bounds(), container.get());
    const double gap = betweenAtViewAndArrowHeight_;
    const double height = content->frame().height();
    const double containerHeight = container->bounds().height();
    const ui::Point below{rect.midX(), rect.maxY() + gap};
    const ui::Point above{rect.midX(), rect.minY() - gap};
    // When there is too little room above, the popover goes below whatever position was asked. For
    // example, an anchor top of 50 with a gap of 5 and a height of 100 gives 50 < 105, so it goes
    // below.
    if (rect.minY() < gap + height) {
        showAtPoint(below, kPositionDown, content, container);
    } else if (containerHeight - rect.maxY() - gap < height) {
        showAtPoint(above, kPositionUp, content, container);
    } else if (position == kPositionUp || position == kPositionDown) {
        showAtPoint(position == kPositionUp ? above : below, position, content, container);
    } else if (rect.minY() > containerHeight - rect.maxY()) {
        showAtPoint(above, kPositionUp, content, container);
    } else {
        showAtPoint(below, kPositionDown, content, container);
    }
}

void VZPopover::showAtView(const std::shared_ptr<ui::View>& anchor, const std::shared_ptr<ui::View>& content,
                           const std::shared_ptr<ui::View>& container) {
    showAtView(anchor, 0, content, container);
}

void VZPopover::showAtView(const std::shared_ptr<ui::View>& anchor, const std::shared_ptr<ui::View>& content) {
    // With no key window or no root controller, the container is null and showAtPoint shows
    // nothing.
    showAtView(anchor, content, keyWindowRootView());
}

void VZPopover::showAtView(const std::shared_ptr<ui::View>& anchor, const ui::AttributedString& text,
                           const std::shared_ptr<ui::View>& container) {
    auto label = ui::Label::make();
    label->setNumberOfLines(0);
    label->setAttributedText(text);
    label->setBackgroundColor(ui::Color::clear());
    // The label is sized to its text before showAtView reads its frame size.
    label->sizeToFit();
    // The inset stays set on the popover for later shows. Because it is non-zero, the label is
    // padded rather than rounded and clipped.
    setContentInset({kTextInset, kTextInset, kTextInset, kTextInset});
    showAtView(anchor, label, container);
}

void VZPopover::showAtView(const std::shared_ptr<ui::View>& anchor, const ui::AttributedString& text) {
    showAtView(anchor, text, keyWindowRootView());
}

std::shared_ptr<ui::View> VZPopover::keyWindowRootView() {
    auto window = ui::Window::keyWindow();
    auto root = window ? window->rootViewController() : nullptr;
    return root ? root->view() : nullptr;
}

// --- title menu ----------------------------------------------------------------------------

void VZPopover::showAtPoint(ui::Point point, const std::vector<std::string>& items,
                            const std::shared_ptr<ui::View>& container, SelectedBlock selected) {
    // A null block keeps the previously set selection block.
    if (selected) selectedBlock_ = std::move(selected);
    menuSource_->setTitles(items);
    // tableView() creates the table on its first use.
    auto& table = tableView();
    TitleListSource::reload(*table);
    // The table is as wide as the widest title plus the extra width, and as tall as all its rows.
    table->setFrame({0, 0, menuSource_->widestTitle(menuFont()) + kMenuExtraWidth, table->contentSize().height});
    // The menu always opens below the point.
    showAtPoint(point, kPositionDown, table, container);
    // A fade-in runs on top of the growth animation that show starts.
    setAlpha(0);
    ui::ViewAnimation::animate(kMenuFadeIn, [this] { setAlpha(1); });
}

void VZPopover::menuRowTapped(long row) {
    // The fade-out completion holds only a weak pointer, so a popover released during the fade
    // neither calls the block nor dismisses.
    std::weak_ptr<VZPopover> weak = weakSelf<VZPopover>();
    ui::ViewAnimation::animate(kMenuRowFadeOut, [this] { setAlpha(0); },
                               [weak, row](bool) {
                                   auto self = weak.lock();
                                   if (!self) return;
                                   // A copy runs: the block may show the menu again with a new block.
                                   if (auto block = self->selectedBlock_) block(row);
                                   self->dismiss();
                               });
}

}  // namespace widgets
