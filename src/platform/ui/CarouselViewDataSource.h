#pragma once

#include <memory>

namespace ui {

class CarouselView;
class View;

// Supplies a CarouselView's items.
class CarouselViewDataSource {
public:
    virtual ~CarouselViewDataSource() = default;
    virtual int numberOfItemsInCarousel(CarouselView& carousel) = 0;
    // The view for item `index`. `reusingView` is a view this carousel built
    // before (null when none is free); return it refilled, or a new view.
    virtual std::shared_ptr<View> carouselViewForItemAtIndex(CarouselView& carousel, int index,
                                                             std::shared_ptr<View> reusingView) = 0;
};

}  // namespace ui
