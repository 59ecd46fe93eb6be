#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/View.h"

namespace ui {

// A bar of items (BarButtonItem) across its width.
//
// Layout, left to right inside kEdgeInset on both sides, kItemSpacing between
// neighbouring items: a titled or image item gets a button as wide as its
// content (or the item's width when set), a custom view keeps its width, a
// fixed space takes the item's width, and flexible spaces share what is left
// equally (none when the items already overflow). Everything is centred
// vertically. A titled item's title colour is its own tint, else the bar's
// tintColor; a tap on its button runs the item's action.
class Toolbar : public View {
    QV_VIEW_CLASS(Toolbar, View)
public:
    static constexpr double kHeight = 44;
    static constexpr double kEdgeInset = 12;
    static constexpr double kItemSpacing = 8;

    static std::shared_ptr<Toolbar> make(const Rect& frame = {}) {
        return foundation::Object::create<Toolbar>(frame);
    }
    explicit Toolbar(const Rect& frame = {});

    const std::vector<std::shared_ptr<BarButtonItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool animated = false);

    std::optional<Color> barTintColor() const { return barTintColor_; }
    void setBarTintColor(std::optional<Color> c) { barTintColor_ = c; setBackgroundColor(c); }

    // The view that shows item `index` (its button or custom view); null for
    // spaces and out of range. Frames are set by layout.
    std::shared_ptr<View> viewForItem(size_t index) const;
    // The slot item `index` occupies after layout (spaces included).
    Rect frameForItem(size_t index) const;

    void layoutSubviews() override;

private:
    void rebuild();

    std::vector<std::shared_ptr<BarButtonItem>> items_;
    std::vector<std::shared_ptr<View>> views_;
    std::vector<Rect> frames_;
    std::optional<Color> barTintColor_;
};

}  // namespace ui
