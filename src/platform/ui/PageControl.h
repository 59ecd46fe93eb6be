#pragma once

#include <memory>
#include <optional>

#include "ui/Control.h"

namespace ui {

// A row of page dots, the current one highlighted.
//
// currentPage always lies in [0, numberOfPages - 1] (0 with no pages);
// shrinking the count pulls it back. setCurrentPage in code sends nothing. A
// tap on the left half goes one page back, on the right half one forward,
// and sends ValueChanged when the page changed. hidesForSinglePage hides
// the dots (not the view) when there is at most one page. The dots are
// drawn centred in the bounds.
class PageControl : public Control {
    QV_VIEW_CLASS(PageControl, Control)
public:
    static constexpr double kDotSize = 7;
    static constexpr double kDotSpacing = 9;
    static constexpr double kHeight = 37;

    static std::shared_ptr<PageControl> make(const Rect& frame = {}) {
        return foundation::Object::create<PageControl>(frame);
    }
    explicit PageControl(const Rect& frame = {});

    int numberOfPages() const { return pages_; }
    void setNumberOfPages(int n);
    int currentPage() const { return current_; }
    void setCurrentPage(int page);
    bool hidesForSinglePage() const { return hidesForSinglePage_; }
    void setHidesForSinglePage(bool on) { hidesForSinglePage_ = on; }
    // Whether dots are drawn (hidesForSinglePage with at most one page: no).
    bool showsDots() const { return pages_ > 0 && !(hidesForSinglePage_ && pages_ <= 1); }

    // None: the platform's defaults (translucent white, white).
    std::optional<Color> pageIndicatorTintColor() const { return pageTint_; }
    void setPageIndicatorTintColor(std::optional<Color> c) { pageTint_ = c; setNeedsDisplay(); }
    std::optional<Color> currentPageIndicatorTintColor() const { return currentTint_; }
    void setCurrentPageIndicatorTintColor(std::optional<Color> c) { currentTint_ = c; setNeedsDisplay(); }

    // The dots' extent: n dots of kDotSize with kDotSpacing between, kHeight high.
    static Size sizeForNumberOfPages(int n);

    // Draws the dots centred in the bounds, the current one in its tint.
    void drawRect(const Rect& rect) override;
    bool beginTracking(const Touch& touch) override;
    void appendDebugProperties(DebugProperties& out) const override;

private:
    int pages_ = 0;
    int current_ = 0;
    bool hidesForSinglePage_ = false;
    double touchX_ = 0;
    std::optional<Color> pageTint_;
    std::optional<Color> currentTint_;
};

}  // namespace ui
