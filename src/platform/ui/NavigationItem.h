#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Object.h"
#include "ui/HandlerList.h"

namespace ui {

class BarButtonItem;
class View;

// What a screen shows in the navigation bar while it is on top: a title or a
// title view, left and right bar items, the item that stands for it as the
// back button of the screen above, and whether its own back button is hidden.
// Owned by its view controller; the bar that shows it listens for changes
// (change handlers) and rebuilds its views from it.
class NavigationItem : public foundation::Object {
public:
    static std::shared_ptr<NavigationItem> make(std::string title = {}) {
        return foundation::Object::create<NavigationItem>(std::move(title));
    }
    explicit NavigationItem(std::string title = {}) : title_(std::move(title)) {}

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    const std::shared_ptr<View>& titleView() const { return titleView_; }
    void setTitleView(std::shared_ptr<View> view);

    // The first left / right item (null when none); setting one replaces the list.
    std::shared_ptr<BarButtonItem> leftBarButtonItem() const;
    void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item);
    std::shared_ptr<BarButtonItem> rightBarButtonItem() const;
    void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item);
    // Left items go left to right; right items from the right edge inwards.
    const std::vector<std::shared_ptr<BarButtonItem>>& leftBarButtonItems() const { return left_; }
    void setLeftBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items);
    const std::vector<std::shared_ptr<BarButtonItem>>& rightBarButtonItems() const { return right_; }
    void setRightBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items);

    // Shown as the back button by the screen pushed above this one.
    const std::shared_ptr<BarButtonItem>& backBarButtonItem() const { return back_; }
    void setBackBarButtonItem(std::shared_ptr<BarButtonItem> item);
    bool hidesBackButton() const { return hidesBackButton_; }
    void setHidesBackButton(bool hides);

    // Run after every change of the above.
    uint64_t addChangeHandler(std::function<void()> handler) { return changeHandlers_.add(std::move(handler)); }
    void removeChangeHandler(uint64_t id) { changeHandlers_.remove(id); }

private:
    void changed() { changeHandlers_.run(); }

    std::string title_;
    std::shared_ptr<View> titleView_;
    std::vector<std::shared_ptr<BarButtonItem>> left_;
    std::vector<std::shared_ptr<BarButtonItem>> right_;
    std::shared_ptr<BarButtonItem> back_;
    bool hidesBackButton_ = false;
    ui::HandlerList<> changeHandlers_;
};

}  // namespace ui
