#pragma once

#include <memory>
#include <vector>

#include "ui/CarouselViewDataSource.h"
#include "ui/CarouselViewDelegate.h"
#include "ui/View.h"

namespace ui {

class GestureRecognizer;
class PanGestureRecognizer;

// Item views standing around a horizontal ring that faces the viewer; the
// current item stands in front, in the middle of the view.
//
// Items: reloadData asks the data source for the count and then for every
// item's view (the ring shows them all), offering, for item i, the view that
// held slot i before the reload (null when there was none); views that are
// not handed back leave the carousel. Item views keep their own size and are
// centred on their place on the ring.
//
// Ring: n items are 2π/n apart; the radius puts neighbours one item width
// apart (chord), so with one item there is no ring. An item at angle θ from
// the front is moved sideways by radius·sin θ, scaled by 0.5 + 0.25·(1 + cos θ)
// (1 in front, 0.5 behind) and stacked so nearer items are above farther
// ones. The ring wraps: after the last item comes the first.
//
// Taps: a tap on an item (the nearest one under the finger) calls the
// delegate's carouselDidSelectItemAtIndex and then brings that item to the
// front. Drags: a horizontal drag turns the ring by one item per item width
// and settles on the nearest item when the finger lifts. Data source and
// delegate are held weakly.
class CarouselView : public View {
    QV_VIEW_CLASS(CarouselView, View)
public:
    static std::shared_ptr<CarouselView> make(const Rect& frame = {}) {
        return foundation::Object::create<CarouselView>(frame);
    }
    explicit CarouselView(const Rect& frame = {});
    ~CarouselView() override;

    void setDataSource(std::weak_ptr<CarouselViewDataSource> d) { dataSource_ = std::move(d); }
    std::shared_ptr<CarouselViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDelegate(std::weak_ptr<CarouselViewDelegate> d) { delegate_ = std::move(d); }
    std::shared_ptr<CarouselViewDelegate> delegate() const { return delegate_.lock(); }

    void reloadData();

    int numberOfItems() const { return static_cast<int>(items_.size()); }
    // Null when out of range.
    std::shared_ptr<View> itemViewAtIndex(int index) const;
    // -1 when `view` is not an item view of this carousel.
    int indexOfItemView(const View* view) const;
    const std::vector<std::shared_ptr<View>>& itemViews() const { return items_; }

    // The item in front (-1 with no items).
    int currentItemIndex() const;
    // Brings an item to the front (wrapped into range); tells the delegate
    // when the front item changed.
    void setCurrentItemIndex(int index);
    // The ring's turn in items (fractional while dragging).
    double scrollOffset() const { return offset_; }

    void layoutSubviews() override;

protected:
    void didCreate() override;

private:
    void handleTap(GestureRecognizer& tap);
    void handlePan(PanGestureRecognizer& pan);
    double itemWidth() const;
    void setOffset(double offset);

    std::weak_ptr<CarouselViewDataSource> dataSource_;
    std::weak_ptr<CarouselViewDelegate> delegate_;
    std::vector<std::shared_ptr<View>> items_;
    double offset_ = 0;
    double panStartOffset_ = 0;
};

}  // namespace ui
