#pragma once

namespace ui {

class CarouselView;

// Hears of a CarouselView's taps and turns. Both calls are optional.
class CarouselViewDelegate {
public:
    virtual ~CarouselViewDelegate() = default;
    virtual void carouselDidSelectItemAtIndex(CarouselView& carousel, int index) { (void)carousel; (void)index; }
    virtual void carouselCurrentItemIndexDidChange(CarouselView& carousel) { (void)carousel; }
};

}  // namespace ui
