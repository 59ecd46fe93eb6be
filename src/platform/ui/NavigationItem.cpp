/*
 * Single-item accessors over the left and right item lists: the getters return the first entry,
 * and the setters replace the whole list.
 */
#include "ui/NavigationItem.h"

namespace ui {

std::shared_ptr<BarButtonItem> NavigationItem::leftBarButtonItem() const {
    return left_.empty() ? nullptr : left_.front();
}

// A null item leaves the list empty.
void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    left_.clear();
    if (item) left_.push_back(std::move(item));
}

std::shared_ptr<BarButtonItem> NavigationItem::rightBarButtonItem() const {
    return right_.empty() ? nullptr : right_.front();
}

void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    right_.clear();
    if (item) right_.push_back(std::move(item));
}

}  // namespace ui
