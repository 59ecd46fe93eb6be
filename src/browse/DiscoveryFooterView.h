#pragma once

// DiscoveryFooterView: the discovery tab's three picture entries below its table (layout
// "DiscoveryFooterView"): a wide picture for the task hall (tag 0) over two half-width ones
// (tags 1 and 2, features not open yet). The pictures are RLKAlphaImageViews, so a touch counts
// only on their visible pixels; a tap tells the delegate the picture's tag.
//
// Main thread only.

#include <memory>

#include "ui/LayoutObject.h"
#include "ui/View.h"
#include "widgets/RLKAlphaImageView.h"

namespace browse {

class DiscoveryFooterView;

class DiscoveryFooterViewDelegate {
public:
    virtual ~DiscoveryFooterViewDelegate() = default;
    virtual void discoveryFooterView(DiscoveryFooterView& footer, long index) = 0;
};

class DiscoveryFooterView : public ui::View, public ui::LayoutObject {
    QV_VIEW_CLASS(DiscoveryFooterView, ui::View)

public:
    static constexpr const char* kLayoutName = "DiscoveryFooterView";
    static constexpr double kHeight = 330;
    static constexpr const char* kTaskHallImage = "discover-taskhall";
    static constexpr const char* kSecondImage = "discover-game";
    static constexpr const char* kLastImage = "discover-mall";

    static void registerLayout();
    static void unregisterLayout();
    static std::shared_ptr<DiscoveryFooterView> load();

    explicit DiscoveryFooterView(const ui::Rect& frame = {});

    std::shared_ptr<widgets::RLKAlphaImageView> firstBannerImageView() const {
        return outlet<widgets::RLKAlphaImageView>("firstBannerImageView");
    }
    std::shared_ptr<widgets::RLKAlphaImageView> secondBannerImageView() const {
        return outlet<widgets::RLKAlphaImageView>("secondBannerImageView");
    }
    std::shared_ptr<widgets::RLKAlphaImageView> lastBannerImageView() const {
        return outlet<widgets::RLKAlphaImageView>("lastBannerImageView");
    }

    void setDelegate(std::weak_ptr<DiscoveryFooterViewDelegate> delegate) { delegate_ = std::move(delegate); }

    void bannerImageViewTap(const ui::View& tapped);

    void awakeFromNib() override;
    void layoutSubviews() override;

private:
    std::weak_ptr<DiscoveryFooterViewDelegate> delegate_;
};

}  // namespace browse
