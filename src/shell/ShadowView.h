#pragma once

#include <memory>

#include "ui/View.h"

namespace ui {
class GestureRecognizer;
class ImageView;
}  // namespace ui

namespace shell {

class ShadowViewDelegate;

// The publish menu: a screen-sized overlay, black at alpha 0.5, with two pictures on an arc of
// radius 175 around the middle of the screen's bottom edge (at 110 and 70 degrees; a third,
// at 90 degrees, is made and placed but never shown). One shared overlay per process.
//
// Shown as the topmost subview of a view (the selected tab's container view, so the tab bar
// stays above it and usable); shown again, it closes. A tap on a picture tells the delegate
// the picture's tag, then closes the menu; a touch beginning anywhere else on the overlay closes
// it without telling anyone. Every removal, the toolkit's included (a released hierarchy),
// marks it not shown. Nothing is animated.
//
// Main thread only.
class ShadowView : public ui::View {
    QV_VIEW_CLASS(ShadowView, ui::View)

public:
    static constexpr double kArcRadius = 175;
    static constexpr double kImageSide = 40;
    // The pictures' tags.
    static constexpr long kLeftTag = 1;
    static constexpr long kCenterTag = 2;
    static constexpr long kRightTag = 3;
    static constexpr const char* kLeftImageName = "ILive";
    static constexpr const char* kCenterImageName = "WantLive";
    static constexpr const char* kRightImageName = "WantSee";

    // The one overlay, made on first use with the main screen's bounds.
    static const std::shared_ptr<ShadowView>& sharedInstance();
    // Shows the overlay on `view` with `delegate` (held weakly), or closes it when it is shown.
    static void showShadowView(const std::shared_ptr<ui::View>& view, std::weak_ptr<ShadowViewDelegate> delegate);
    // Closes the overlay when it is shown.
    static void hideShadowView();
    // Tests: closes and forgets the shared overlay.
    static void resetShared();

    explicit ShadowView(const ui::Rect& frame);

    const std::shared_ptr<ui::ImageView>& leftImage() const { return leftImage_; }
    const std::shared_ptr<ui::ImageView>& centerImage() const { return centerImage_; }
    const std::shared_ptr<ui::ImageView>& rightImage() const { return rightImage_; }
    // The view the overlay was last shown on, while it lives (held weakly, so the overlay
    // never keeps a replaced tab bar's views alive, nor they it).
    std::shared_ptr<ui::View> backgroundView() const { return backgroundView_.lock(); }
    bool isShow() const { return show_; }
    std::shared_ptr<ShadowViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ShadowViewDelegate> delegate) { delegate_ = std::move(delegate); }

    ui::Rect leftImageRect() const { return {0, 0, kImageSide, kImageSide}; }
    ui::Rect rightImageRect() const { return {0, 0, kImageSide, kImageSide}; }
    // Its origin is the arc point at 90 degrees around (screen width / 2 - 15, screen height).
    ui::Rect centerImageRect() const;
    // (centre x + 175 cos a, centre y - 175 sin a), sine and cosine in single precision.
    static ui::Point calculateTextPositonWithArcCenter(ui::Point center, double angle);

    void removeFromSuperview() override;
    void layoutSubviews() override;
    void touchesBegan(const ui::TouchSet& touches) override;

protected:
    void didCreate() override;

private:
    std::shared_ptr<ui::ImageView> makePicture(const char* name, long tag, const char* id);
    void imageTap(ui::GestureRecognizer& recognizer);

    std::shared_ptr<ui::ImageView> leftImage_;
    std::shared_ptr<ui::ImageView> centerImage_;
    std::shared_ptr<ui::ImageView> rightImage_;
    std::weak_ptr<ui::View> backgroundView_;
    bool show_ = false;
    std::weak_ptr<ShadowViewDelegate> delegate_;
};

}  // namespace shell
