/*
 * Builds, places and routes touches for the publish menu overlay. One overlay lives in a slot that
 * is never freed. showShadowView toggles it onto a view and records the delegate and the
 * background view. Every closing path in this file goes through the removeFromSuperview override,
 * which clears the shown flag. didCreate makes three tagged pictures but adds only the left and
 * right ones. layoutSubviews recomputes their arc positions from the main screen's size on each
 * pass. A tap on a picture reaches imageTap, which reports the tag and closes the menu.
 */
#include "shell/ShadowView.h"

#include <cmath>
#include <numbers>

#include "shell/ShadowViewDelegate.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/Touch.h"

namespace shell {

namespace {

constexpr double kDimAlpha = 0.5;
constexpr double kLeftAngle = 110;
constexpr double kCenterAngle = 90;
constexpr double kRightAngle = 70;
// The centre picture's arc is centred this far left of the middle.
constexpr double kCenterArcShift = 15;

// Example: 110 degrees gives about 1.9199 and 70 degrees about 1.2217.
double radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

// Never destroyed: the overlay lives until the process ends, after the toolkit's own statics.
std::shared_ptr<ShadowView>& sharedSlot() {
    static auto* shared = new std::shared_ptr<ShadowView>();
    return *shared;
}

}  // namespace

const std::shared_ptr<ShadowView>& ShadowView::sharedInstance() {
    auto& shared = sharedSlot();
    // The frame is taken once, from the main screen's bounds at the first call. Nothing in this
    // file sets it again.
    if (!shared) shared = foundation::Object::create<ShadowView>(ui::Screen::main().bounds());
    return shared;
}

void ShadowView::showShadowView(const std::shared_ptr<ui::View>& view, std::weak_ptr<ShadowViewDelegate> delegate) {
    auto shadow = sharedInstance();
    shadow->setDelegate(std::move(delegate));
    // This acts as a toggle. When the overlay is already shown, it is only removed and the new
    // view is not used for display. Either way, the delegate and the recorded background view are
    // replaced.
    if (shadow->show_) {
        shadow->removeFromSuperview();
    } else if (view) {
        view->addSubview(shadow);
        // The flag is set only when the overlay was actually added, so a null view leaves it
        // marked not shown.
        shadow->show_ = true;
    }
    shadow->backgroundView_ = view;
}

void ShadowView::hideShadowView() {
    // Reads the slot without creating the overlay, so hiding before any show does nothing. The
    // local copy keeps the overlay alive during its removal.
    auto shadow = sharedSlot();
    if (shadow && shadow->show_) shadow->removeFromSuperview();
}

void ShadowView::resetShared() {
    // Moving out empties the slot first, so the next sharedInstance builds a fresh overlay. The
    // local still owns the old one while it is removed.
    auto shadow = std::move(sharedSlot());
    if (shadow) shadow->removeFromSuperview();
}

ShadowView::ShadowView(const ui::Rect& frame) : ui::View(frame) {}

void ShadowView::didCreate() {
    ui::View::didCreate();
    setBackgroundColor(ui::Color::black().withAlpha(kDimAlpha));
    setAccessibilityIdentifier("publishMenu");
    leftImage_ = makePicture(kLeftImageName, kLeftTag, "publishLive");
    centerImage_ = makePicture(kCenterImageName, kCenterTag, "publishWantLive");
    rightImage_ = makePicture(kRightImageName, kRightTag, "publishWantOrder");
    addSubview(leftImage_);
    // centerImage_ is made and laid out but never added as a subview, so it is not displayed.
    addSubview(rightImage_);
}

std::shared_ptr<ui::ImageView> ShadowView::makePicture(const char* name, long tag, const char* id) {
    auto picture = ui::ImageView::make(ui::Image::named(name));
    picture->setFrame({0, 0, kImageSide, kImageSide});
    picture->setTag(tag);
    picture->setAccessibilityIdentifier(id);
    picture->setUserInteractionEnabled(true);
    picture->addGestureRecognizer(ui::TapGestureRecognizer::make(weakly(&ShadowView::imageTap)));
    return picture;
}

ui::Rect ShadowView::centerImageRect() const {
    const ui::Size screen = ui::Screen::main().size();
    const ui::Point origin =
        calculateTextPositonWithArcCenter({screen.width / 2 - kCenterArcShift, screen.height}, radians(kCenterAngle));
    return {origin.x, origin.y, kImageSide, kImageSide};
}

ui::Point ShadowView::calculateTextPositonWithArcCenter(ui::Point center, double angle) {
    // Narrowed to float before the cosine and sine. y is subtracted because view y grows downward,
    // so angles between 0 and 180 land above the centre. Example: 70 degrees gives dx ≈ 59.85 and
    // dy ≈ 164.45.
    const float a = static_cast<float>(angle);
    const float dx = static_cast<float>(kArcRadius) * std::cos(a);
    const float dy = static_cast<float>(kArcRadius) * std::sin(a);
    return {center.x + dx, center.y - dy};
}

void ShadowView::layoutSubviews() {
    // From the main screen, not from the view the overlay is shown on.
    const ui::Size screen = ui::Screen::main().size();
    // Example on a 375 by 667 screen: the centre is (187.5, 667). The left picture centres at
    // about (127.65, 502.55) and the right at about (247.35, 502.55).
    const ui::Point arcCenter{screen.width / 2, screen.height};
    // The frame is set first to fix the 40 by 40 size; setCenter then moves that box so its middle
    // sits on the arc point.
    leftImage_->setFrame(leftImageRect());
    leftImage_->setCenter(calculateTextPositonWithArcCenter(arcCenter, radians(kLeftAngle)));
    centerImage_->setFrame(centerImageRect());
    rightImage_->setFrame(rightImageRect());
    rightImage_->setCenter(calculateTextPositonWithArcCenter(arcCenter, radians(kRightAngle)));
}

void ShadowView::removeFromSuperview() {
    ui::View::removeFromSuperview();
    // Cleared after the base removal, and even when the overlay had no superview, so the flag
    // always reads not shown afterwards.
    show_ = false;
}

void ShadowView::touchesBegan(const ui::TouchSet& touches) {
    // Only the first touch of the set is tested.
    if (touches.empty()) return;
    const ui::Point p = touches.front()->locationInView(this);
    // The pictures' own recognisers handle touches on them.
    if (leftImage_->frame().contains(p) || rightImage_->frame().contains(p)) return;
    removeFromSuperview();
}

void ShadowView::imageTap(ui::GestureRecognizer& recognizer) {
    // If the delegate drops the last other owner, for example through resetShared, this keeps the
    // overlay alive until the method returns.
    auto keep = sharedSelf<ShadowView>();
    auto picture = recognizer.view();
    // The delegate is told only when it still lives and the recogniser has a view. The menu closes
    // in every case.
    if (auto delegate = delegate_.lock(); delegate && picture) delegate->shadowViewImageTap(*this, picture->tag());
    removeFromSuperview();
}

}  // namespace shell
