#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/AttributedString.h"
#include "ui/Control.h"
#include "ui/TableView.h"
#include "ui/View.h"
#include "widgets/TitleListSource.h"

namespace widgets {

// A balloon with an arrow that floats over a container view and points at a spot in it. It
// wraps a content view, covers the container with an overlay that closes it when tapped, grows
// out of its arrow tip (with a spring) and shrinks away when dismissed. The title menu
// (showAtPoint with items) lists a few titles in a table below a point and reports the tapped
// row's index to a block.
//
// While shown the popover is a subview of its container, which keeps it alive; dismissing
// removes it, its content and its overlay. Each show works the frame and anchor point out once,
// on the next layout pass. Main thread only.
class VZPopover : public ui::View {
    QV_VIEW_CLASS(VZPopover, View)
public:
    // popoverPosition: the balloon above the point (arrow on its bottom edge) or below it.
    static constexpr unsigned kPositionUp = 1;
    static constexpr unsigned kPositionDown = 2;
    // maskType: dimmed, clear and letting touches through; any other value has no colour but
    // still closes the popover when tapped.
    static constexpr unsigned kMaskDimmed = 0;
    static constexpr unsigned kMaskClear = 1;
    static constexpr double kMenuRowHeight = 38;
    static constexpr double kMenuFontSize = 14;
    static constexpr double kMenuExtraWidth = 50;
    static constexpr double kMenuFadeIn = 0.3;
    static constexpr double kMenuRowFadeOut = 0.05;
    static constexpr double kTextInset = 3;
    static constexpr const char* kCellIdentifier = "kPopoverCellIdentifier";

    using SelectedBlock = std::function<void(long index)>;
    using Handler = std::function<void()>;

    static std::shared_ptr<VZPopover> popover() { return foundation::Object::create<VZPopover>(); }
    // A frame is ignored: the popover sizes itself when shown.
    explicit VZPopover(const ui::Rect& frame = {});
    ~VZPopover() override;

    // --- look and behaviour
    unsigned popoverPosition() const { return popoverPosition_; }
    ui::Point arrowShowPoint() const { return arrowShowPoint_; }
    ui::Size arrowSize() const { return arrowSize_; }
    void setArrowSize(ui::Size size) { arrowSize_ = size; }
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius) { cornerRadius_ = radius; }
    ui::EdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(const ui::EdgeInsets& inset) { contentInset_ = inset; }
    const ui::Color& contentColor() const { return contentColor_; }
    void setContentColor(const ui::Color& color);
    double animationIn() const { return animationIn_; }
    void setAnimationIn(double seconds) { animationIn_ = seconds; }
    double animationOut() const { return animationOut_; }
    void setAnimationOut(double seconds) { animationOut_ = seconds; }
    bool animationSpring() const { return animationSpring_; }
    void setAnimationSpring(bool on) { animationSpring_ = on; }
    unsigned maskType() const { return maskType_; }
    void setMaskType(unsigned type) { maskType_ = type; }
    bool applyShadow() const { return applyShadow_; }
    void setApplyShadow(bool on);
    double betweenAtViewAndArrowHeight() const { return betweenAtViewAndArrowHeight_; }
    void setBetweenAtViewAndArrowHeight(double gap) { betweenAtViewAndArrowHeight_ = gap; }
    double sideEdge() const { return sideEdge_; }
    void setSideEdge(double edge) { sideEdge_ = edge; }
    void setDidShowHandler(Handler handler) { didShowHandler_ = std::move(handler); }
    void setDidDismissHandler(Handler handler) { didDismissHandler_ = std::move(handler); }
    // The popover's own background stays clear: a colour given here fills the balloon.
    void setBackgroundColor(std::optional<ui::Color> color) override;

    // --- parts and state
    const std::vector<std::string>& menuTitles() const { return menuSource_->titles(); }
    // The title menu's table, built on first use.
    const std::shared_ptr<ui::TableView>& tableView();
    const std::shared_ptr<ui::Control>& blackOverlay() const { return blackOverlay_; }
    std::shared_ptr<ui::View> containerView() const { return containerView_.lock(); }
    std::shared_ptr<ui::View> contentView() const { return contentView_.lock(); }
    const ui::Rect& contentViewFrame() const { return contentViewFrame_; }
    // The arrow tip's x in the popover's own coordinates, as last laid out.
    double arrowTipX() const { return arrowTipX_; }

    // --- showing
    // The content in a balloon whose arrow tip is at `point` of `container`, above (1) or
    // below (2) it.
    void showAtPoint(ui::Point point, unsigned position, const std::shared_ptr<ui::View>& content,
                     const std::shared_ptr<ui::View>& container);
    // The title menu below `point`. A non-null block replaces the stored one (null keeps it);
    // it hears the tapped row's index.
    void showAtPoint(ui::Point point, const std::vector<std::string>& items,
                     const std::shared_ptr<ui::View>& container, SelectedBlock selected);
    // Anchored to a view, the side chosen by the room around it (see the source).
    void showAtView(const std::shared_ptr<ui::View>& anchor, unsigned position,
                    const std::shared_ptr<ui::View>& content, const std::shared_ptr<ui::View>& container);
    void showAtView(const std::shared_ptr<ui::View>& anchor, const std::shared_ptr<ui::View>& content,
                    const std::shared_ptr<ui::View>& container);
    // In the view of the key window's root screen (nothing without one).
    void showAtView(const std::shared_ptr<ui::View>& anchor, const std::shared_ptr<ui::View>& content);
    // A text on a clear label sized to fit, with a content inset of 3 on every side.
    void showAtView(const std::shared_ptr<ui::View>& anchor, const ui::AttributedString& text,
                    const std::shared_ptr<ui::View>& container);
    void showAtView(const std::shared_ptr<ui::View>& anchor, const ui::AttributedString& text);
    // Shrinks away and removes the popover, its content and its overlay; nothing when the
    // popover is in no superview.
    void dismiss();

    // View
    void layoutSubviews() override;
    void drawRect(const ui::Rect& rect) override;

private:
    void show();
    void menuRowTapped(long row);
    static std::shared_ptr<ui::View> keyWindowRootView();

    unsigned popoverPosition_ = kPositionDown;
    ui::Point arrowShowPoint_;
    ui::Size arrowSize_{11, 9};
    double cornerRadius_ = 5;
    ui::EdgeInsets contentInset_;
    ui::Color contentColor_ = ui::Color::white();
    double animationIn_ = 0.4;
    double animationOut_ = 0.15;
    bool animationSpring_ = true;
    unsigned maskType_ = kMaskDimmed;
    bool applyShadow_ = true;
    double betweenAtViewAndArrowHeight_ = 4;
    double sideEdge_ = 10;
    Handler didShowHandler_;
    Handler didDismissHandler_;
    SelectedBlock selectedBlock_;
    std::shared_ptr<TitleListSource> menuSource_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::Control> blackOverlay_;
    std::weak_ptr<ui::View> containerView_;
    std::weak_ptr<ui::View> contentView_;
    ui::Rect contentViewFrame_;
    double arrowTipX_ = 0;
    bool needsPopoverLayout_ = false;
    bool isSystem7OrLater_ = true;
};

}  // namespace widgets
