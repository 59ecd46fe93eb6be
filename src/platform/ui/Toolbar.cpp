/*
 * Places a toolbar's bar button items in one row from left to right. setItems stores the items and
 * rebuild makes their views, keeping views_ and frames_ index-aligned with items_. layoutSubviews
 * then gives the fixed widths first, shares the leftover width among flexible spaces and centres
 * each item vertically.
 */
#include "ui/Toolbar.h"

#include <algorithm>

namespace ui {

Toolbar::Toolbar(const Rect& frame) : View(frame) {}

void Toolbar::setItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool /*animated*/) {
    items_ = std::move(items);
    rebuild();
}

void Toolbar::rebuild() {
    for (auto& v : views_)
        if (v) v->removeFromSuperview();
    views_.clear();
    for (auto& item : items_) {
        std::shared_ptr<View> view = item ? item->makeView() : nullptr;
        if (view) addSubview(view);
        // Null entries are kept too, so index i always matches items_[i].
        views_.push_back(view);
    }
    frames_.assign(items_.size(), Rect{});
    setNeedsLayout();
}

std::shared_ptr<View> Toolbar::viewForItem(size_t index) const {
    return index < views_.size() ? views_[index] : nullptr;
}

Rect Toolbar::frameForItem(size_t index) const {
    return index < frames_.size() ? frames_[index] : Rect{};
}

void Toolbar::layoutSubviews() {
    View::layoutSubviews();
    const Rect b = bounds();
    const size_t n = items_.size();
    std::vector<double> widths(n, 0);
    size_t flexible = 0;
    double used = 0;
    for (size_t i = 0; i < n; ++i) {
        const auto& item = items_[i];
        if (!item) continue;
        if (item->systemItem() == BarButtonItem::SystemItem::FlexibleSpace) {
            ++flexible;
        } else if (item->systemItem() == BarButtonItem::SystemItem::FixedSpace) {
            widths[i] = std::max(0.0, item->width());
        } else if (auto& v = views_[i]) {
            // A button the item made itself is restyled with the bar's tint and sized to fit,
            // unless the item sets a width. Custom views keep their frame width.
            if (auto button = std::dynamic_pointer_cast<Button>(v); button && v != item->customView()) {
                item->updateButton(*button, tintColor());
                widths[i] = item->width() > 0 ? item->width() : button->sizeThatFits({}).width;
            } else {
                widths[i] = v->frame().width();
            }
        }
        used += widths[i];
    }
    if (n > 1) used += kItemSpacing * static_cast<double>(n - 1);
    const double free = b.width() - 2 * kEdgeInset - used;
    // With 90 points free and two flexible spaces, each space gets 45. When the items already fill
    // the bar, flexible spaces get 0 and the items run past the right edge.
    const double flexWidth = flexible > 0 && free > 0 ? free / static_cast<double>(flexible) : 0;
    double x = b.minX() + kEdgeInset;
    frames_.assign(n, Rect{});
    for (size_t i = 0; i < n; ++i) {
        const bool flex = items_[i] && items_[i]->systemItem() == BarButtonItem::SystemItem::FlexibleSpace;
        const double w = flex ? flexWidth : widths[i];
        double h = b.height();
        if (auto& v = views_[i]) {
            if (!std::dynamic_pointer_cast<Button>(v)) h = std::min(h, v->frame().height());
            else h = std::min(h, std::max(v->sizeThatFits({}).height, 0.0));
            v->setFrame({x, b.minY() + (b.height() - h) / 2, w, h});
        }
        // Recorded even for items without a view, so frameForItem also reports spacers.
        frames_[i] = {x, b.minY() + (b.height() - h) / 2, w, h};
        x += w + kItemSpacing;
    }
}

}  // namespace ui
