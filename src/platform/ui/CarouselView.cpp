/*
 * Places item views around a ring seen from the front and turns the ring by taps and horizontal
 * drags. offset_, the ring's turn in items, is the state that setOffset, layoutSubviews and
 * currentItemIndex share. Apart from reloadData, every change to it goes through setOffset, which
 * lays the ring out again and tells the delegate when the rounded front item changes. A drag turns
 * the ring relative to the offset saved when the drag began.
 */
#include "ui/CarouselView.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "ui/AffineTransform.h"
#include "ui/PanGestureRecognizer.h"
#include "ui/TapGestureRecognizer.h"

namespace ui {

CarouselView::CarouselView(const Rect& frame) : View(frame) { setClipsToBounds(true); }

CarouselView::~CarouselView() = default;

void CarouselView::didCreate() {
    View::didCreate();
    auto self = sharedSelf<CarouselView>();
    auto tap = TapGestureRecognizer::make();
    tap->addTarget(self, &CarouselView::handleTap);
    addGestureRecognizer(tap);
    auto pan = PanGestureRecognizer::make();
    pan->addTarget(self, &CarouselView::handlePan);
    addGestureRecognizer(pan);
}

void CarouselView::reloadData() {
    // Moving the old items out lets slot i offer its previous view for reuse; after the loop, old
    // views that were not handed back are detached.
    std::vector<std::shared_ptr<View>> old = std::move(items_);
    items_.clear();
    auto source = dataSource_.lock();
    const int n = source ? std::max(0, source->numberOfItemsInCarousel(*this)) : 0;
    for (int i = 0; i < n; ++i) {
        std::shared_ptr<View> reusing = static_cast<size_t>(i) < old.size() ? old[i] : nullptr;
        auto view = source->carouselViewForItemAtIndex(*this, i, reusing);
        if (!view) view = View::make();  // keeps indexes aligned with items
        items_.push_back(view);
    }
    for (auto& view : old) {
        if (std::find(items_.begin(), items_.end(), view) == items_.end() && view->superview().get() == this)
            view->removeFromSuperview();
    }
    for (auto& view : items_) {
        if (view->superview().get() != this) addSubview(view);
    }
    const int previous = currentItemIndex();
    // Unlike setOffset, this clamps the offset to the new count instead of wrapping it: 2.4 with
    // two items rounds to 2 and clamps to 1.
    offset_ = n == 0 ? 0 : std::clamp(std::round(offset_), 0.0, static_cast<double>(n - 1));
    layoutSubviews();
    if (currentItemIndex() != previous) {
        if (auto d = delegate_.lock()) d->carouselCurrentItemIndexDidChange(*this);
    }
}

std::shared_ptr<View> CarouselView::itemViewAtIndex(int index) const {
    if (index < 0 || index >= numberOfItems()) return nullptr;
    return items_[static_cast<size_t>(index)];
}

int CarouselView::indexOfItemView(const View* view) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == view) return static_cast<int>(i);
    return -1;
}

int CarouselView::currentItemIndex() const {
    const int n = numberOfItems();
    if (n == 0) return -1;
    // Rounding picks the nearest item and the modulo wraps it: offset 3.6 with four items rounds
    // to 4 and gives item 0.
    const long r = std::lround(offset_) % n;
    return static_cast<int>(r < 0 ? r + n : r);
}

void CarouselView::setCurrentItemIndex(int index) {
    const int n = numberOfItems();
    if (n == 0) return;
    index %= n;
    if (index < 0) index += n;
    setOffset(index);
}

void CarouselView::setOffset(double offset) {
    const int before = currentItemIndex();
    const int n = numberOfItems();
    if (n > 0) {
        // fmod keeps the sign, so -1.5 with four items stays -1.5 here and becomes 2.5 below; with
        // no items the offset is kept as given.
        offset = std::fmod(offset, static_cast<double>(n));
        if (offset < 0) offset += n;
    }
    offset_ = offset;
    layoutSubviews();
    if (currentItemIndex() != before) {
        if (auto d = delegate_.lock()) d->carouselCurrentItemIndexDidChange(*this);
    }
}

double CarouselView::itemWidth() const {
    for (auto& view : items_) {
        const double w = view->bounds().width();
        if (w > 0) return w;
    }
    // Falls back to the view's own width, then to 1, so the pan divisor is never zero.
    return bounds().width() > 0 ? bounds().width() : 1;
}

void CarouselView::layoutSubviews() {
    const int n = numberOfItems();
    if (n == 0) return;
    const double step = 2 * std::numbers::pi / n;
    // The chord between neighbours equals the item width: four items 100 wide sit π/2 apart on a
    // radius of 100 / (2·sin(π/4)) ≈ 70.7.
    const double radius = n < 2 ? 0 : itemWidth() / (2 * std::sin(step / 2));
    const Point middle = bounds().center();
    std::vector<std::pair<double, View*>> depth;
    for (int i = 0; i < n; ++i) {
        const double theta = (i - offset_) * step;
        View& view = *items_[static_cast<size_t>(i)];
        const double scale = 0.5 + 0.25 * (1 + std::cos(theta));
        view.setTransform(AffineTransform::makeScale(scale, scale));
        view.setCenter({middle.x + radius * std::sin(theta), middle.y});
        depth.emplace_back(std::cos(theta), &view);
    }
    // Sorting by cos θ ascending and bringing each view to the front in turn leaves the nearest
    // item on top; the stable sort keeps ties in index order.
    std::stable_sort(depth.begin(), depth.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [z, view] : depth) bringSubviewToFront(view);
}

void CarouselView::handleTap(GestureRecognizer& tap) {
    if (tap.state() != GestureRecognizer::Recognized) return;
    const Point p = tap.locationInView(this);
    // Subviews are stacked back to front: the last hit is the nearest.
    const auto& views = subviews();
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        const int index = indexOfItemView(it->get());
        if (index < 0 || (*it)->isHidden() || !(*it)->frame().contains(p)) continue;
        // The delegate hears of the selection before the ring turns, so currentItemIndex still
        // names the old front item during that call.
        if (auto d = delegate_.lock()) d->carouselDidSelectItemAtIndex(*this, index);
        setCurrentItemIndex(index);
        return;
    }
}

void CarouselView::handlePan(PanGestureRecognizer& pan) {
    if (numberOfItems() == 0) return;
    switch (pan.state()) {
    case GestureRecognizer::State::Began:
        panStartOffset_ = offset_;
        break;
    case GestureRecognizer::State::Changed:
        // Dragging right by one item width subtracts 1 from the start offset, which brings the
        // previous item forward.
        setOffset(panStartOffset_ - pan.translationInView(this).x / itemWidth());
        break;
    case GestureRecognizer::State::Ended:
    case GestureRecognizer::State::Cancelled:
        // Rounding settles on the nearest item, and setOffset then wraps it, so 3.6 with four
        // items ends at 0.
        setOffset(std::round(offset_));
        break;
    default:
        break;
    }
}

}  // namespace ui
