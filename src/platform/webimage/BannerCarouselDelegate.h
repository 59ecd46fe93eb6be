#pragma once

namespace webimage {

class BannerCarousel;

// Told which banner the user tapped (from 0, in the order of the URLs).
class BannerCarouselDelegate {
public:
    virtual ~BannerCarouselDelegate() = default;
    virtual void bannerCarouselDidSelectItemAtIndex(BannerCarousel& carousel, int index) = 0;
};

}  // namespace webimage
