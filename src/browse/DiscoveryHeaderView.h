#pragma once

// DiscoveryHeaderView: the discovery tab's table header (screen width x 275, grey ground): the
// banner carousel (160 high, white, no placeholder) and below it, from y 170, the four rank
// buttons (RankListButton), whose taps go to the delegate with the index 0-3.
//
// setImageURLStringsGroup hands the banner pictures to the carousel and makes the screen that
// holds the header the carousel's delegate. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "ui/View.h"
#include "webimage/BannerCarousel.h"
#include "webimage/BannerCarouselDelegate.h"

namespace browse {

class DiscoveryHeaderView;
class RankListButton;

class DiscoveryHeaderViewDelegate {
public:
    virtual ~DiscoveryHeaderViewDelegate() = default;
    virtual void rankListButtonClick(DiscoveryHeaderView& header, long buttonTag) = 0;
};

class DiscoveryHeaderView : public ui::View, public webimage::BannerCarouselDelegate {
    QV_VIEW_CLASS(DiscoveryHeaderView, ui::View)

public:
    static constexpr double kHeight = 275;
    static constexpr double kCarouselHeight = 160;
    static constexpr double kButtonsTop = 170;

    static std::shared_ptr<DiscoveryHeaderView> make(const ui::Rect& frame) {
        return foundation::Object::create<DiscoveryHeaderView>(frame);
    }
    explicit DiscoveryHeaderView(const ui::Rect& frame = {});

    const std::shared_ptr<webimage::BannerCarousel>& adsView() const { return adsView_; }
    const std::shared_ptr<RankListButton>& rankButtons() const { return rankButtons_; }
    const std::vector<std::string>& imageURLStringsGroup() const { return imageURLStringsGroup_; }
    void setImageURLStringsGroup(std::vector<std::string> urls);

    void setDelegate(std::weak_ptr<DiscoveryHeaderViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // Until the banners arrive the header answers the carousel: a tap does nothing.
    void bannerCarouselDidSelectItemAtIndex(webimage::BannerCarousel&, int) override {}

protected:
    void didCreate() override;

private:
    std::shared_ptr<webimage::BannerCarousel> adsView_;
    std::shared_ptr<RankListButton> rankButtons_;
    std::vector<std::string> imageURLStringsGroup_;
    std::weak_ptr<DiscoveryHeaderViewDelegate> delegate_;
};

}  // namespace browse
