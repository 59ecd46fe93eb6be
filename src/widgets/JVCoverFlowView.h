#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/Control.h"
#include "ui/Layer.h"
#include "ui/LongPressGestureRecognizer.h"
#include "ui/Transform3D.h"
#include "widgets/JVCoverFlowViewDelegate.h"
#include "widgets/JVMPMoviePlayerView.h"

namespace widgets {

// A horizontal cover flow of movie pages. Items stand side by side in perspective (m34 -0.001):
// the one in the middle faces the viewer, an item x points from the middle turns by
// -45 x / space degrees and recedes by 200 |x| / space, space being the item width less the
// cover width. A drag moves every item by the finger's travel, the lift snaps to the nearest
// page, the row wraps around, and, when auto animation is on, the row advances one page to the
// left every animationDuration seconds (at least 3).
//
// After a lift and after every advance the middle item (largest z; the first on ties) is
// reported to the delegate when it differs from the last index reported (process-wide), takes
// touches and is played or, when already playing, paused; the item played before is paused and
// loses touches. A long press on an item covers it with a dark mask and, at the lift, reports
// the item as selected; a move or a cancel ends the press and removes the mask.
//
// Item positions live in the items' layer transforms (the x translation is the position). With
// no items every touch, snap, advance and report does nothing; a space below 1 snaps by 0.
// Pending advances are cancelled when the view leaves its superview or is destroyed. Main
// thread only.
class JVCoverFlowView : public ui::Control {
    QV_VIEW_CLASS(JVCoverFlowView, ui::Control)
public:
    static constexpr double kPerspective = -0.001;
    static constexpr double kDepthPerPage = 200;
    static constexpr double kDegreesPerPage = 45;
    static constexpr double kMinimumAnimationDuration = 3;
    static constexpr double kDefaultAnimationDuration = 5;
    static constexpr double kSnapDuration = 0.2;
    static constexpr double kAdvanceDuration = 0.25;
    static constexpr double kLongPressDuration = 0.05;
    static constexpr double kShadowRadius = 20;
    static constexpr double kShadowOpacity = 0.45;
    static constexpr const char* kAdvanceSelector = "coverFlowViewAnimation";

    static std::shared_ptr<JVCoverFlowView> make(const ui::Rect& frame) {
        return foundation::Object::create<JVCoverFlowView>(frame);
    }
    explicit JVCoverFlowView(const ui::Rect& frame);

    // One movie page per name (the names are not shown); item 0 plays.
    void setPageItemsWithImageNames(const std::vector<std::string>& names);

    std::shared_ptr<JVCoverFlowViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<JVCoverFlowViewDelegate> delegate) { delegate_ = std::move(delegate); }
    bool isAutoAnimation() const { return autoAnimation_; }
    void setAutoAnimation(bool on);
    double animationDuration() const { return animationDuration_; }
    void setAnimationDuration(double seconds);

    double pageItemWidth() const { return pageItemWidth_; }
    void setPageItemWidth(double w) { pageItemWidth_ = w; }
    double pageItemHeight() const { return pageItemHeight_; }
    void setPageItemHeight(double h) { pageItemHeight_ = h; }
    double pageItemCornerRadius() const { return pageItemCornerRadius_; }
    void setPageItemCornerRadius(double r) { pageItemCornerRadius_ = r; }
    double pageItemCoverWidth() const { return pageItemCoverWidth_; }
    void setPageItemCoverWidth(double w) { pageItemCoverWidth_ = w; }
    double pageItemSpace() const { return pageItemSpace_; }
    std::int64_t pageItemCount() const { return pageItemCount_; }

    const std::vector<std::shared_ptr<JVMPMoviePlayerView>>& views() const { return views_; }
    const std::shared_ptr<ui::View>& shadowView1() const { return shadowView1_; }
    const std::shared_ptr<ui::View>& shadowView2() const { return shadowView2_; }
    const std::shared_ptr<ui::Layer>& selectionMaskLayer() const { return selectionMaskLayer_; }
    std::shared_ptr<JVMPMoviePlayerView> lastPlayerView() const { return lastPlayerView_.lock(); }

    // The transform of an item whose x translation is `x`.
    ui::Transform3D transformForPosition(double x) const;
    // Every item and both shadow views move by `distance` at once, wrapping around.
    void transformWithDistance(double distance);
    // The same inside one linear transaction of `duration` seconds, with the old transforms
    // animated to the new ones; then the next advance is scheduled when auto animation is on.
    void animationWithDistance(double distance, double duration);
    // Snaps the row to the nearest page.
    void animateToCenter();
    // Reports and plays the middle item.
    void respondsToDidScrollPageToIndex();
    // One automatic advance.
    void coverFlowViewAnimation();

    // The index last reported to any cover flow's delegate (0 at start), and its reset (tests).
    static long lastReportedIndex();
    static void resetLastReportedIndex();

    // Control: touches move, snap and report; View: leaving the superview cancels advances.
    void touchesBegan(const ui::TouchSet& touches) override;
    void touchesMoved(const ui::TouchSet& touches) override;
    void touchesEnded(const ui::TouchSet& touches) override;
    void touchesCancelled(const ui::TouchSet& touches) override;
    void removeFromSuperview() override;

protected:
    void teardown() override;

private:
    std::shared_ptr<ui::View> makeShadowView() const;
    void placeShadowView(ui::View& view, double x) const;
    double wrappedItemPosition(double x) const;
    double wrappedShadowPosition(double x, double low, double high) const;
    void scheduleAdvance();
    void cancelAdvance();
    void longPressed(ui::LongPressGestureRecognizer& press);

    double width_ = 0;
    double height_ = 0;
    double pageItemSpace_ = 0;
    std::int64_t pageItemCount_ = 0;
    double lastPointX_ = 0;
    std::shared_ptr<ui::View> shadowView1_;
    std::shared_ptr<ui::View> shadowView2_;
    double shadowOffset_ = 0;
    std::shared_ptr<ui::Layer> selectionMaskLayer_;
    std::weak_ptr<JVMPMoviePlayerView> lastPlayerView_;
    bool autoAnimation_ = false;
    std::weak_ptr<JVCoverFlowViewDelegate> delegate_;
    double animationDuration_ = kDefaultAnimationDuration;
    double pageItemWidth_ = 0;
    double pageItemHeight_ = 0;
    double pageItemCornerRadius_ = 0;
    double pageItemCoverWidth_ = 0;
    std::vector<std::shared_ptr<JVMPMoviePlayerView>> views_;
};

}  // namespace widgets
