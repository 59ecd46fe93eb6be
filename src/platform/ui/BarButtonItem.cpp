#include "ui/BarButtonItem.h"

#include "ui/View.h"

namespace ui {

std::shared_ptr<BarButtonItem> BarButtonItem::withTitle(std::string title, Style style, Action action) {
    auto item = foundation::Object::create<BarButtonItem>();
    item->title_ = std::move(title);
    item->style_ = style;
    item->action_ = std::move(action);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withImage(std::shared_ptr<Image> image, Style style, Action action) {
    auto item = foundation::Object::create<BarButtonItem>();
    item->image_ = std::move(image);
    item->style_ = style;
    item->action_ = std::move(action);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withCustomView(std::shared_ptr<View> view) {
    auto item = foundation::Object::create<BarButtonItem>();
    item->customView_ = std::move(view);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withSystemItem(SystemItem systemItem, Action action) {
    auto item = foundation::Object::create<BarButtonItem>();
    item->systemItem_ = systemItem;
    item->action_ = std::move(action);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::empty() { return foundation::Object::create<BarButtonItem>(); }

bool BarButtonItem::sendAction() {
    if (!enabled_ || !action_) return false;
    auto keep = sharedSelf<BarButtonItem>();
    Action action = action_;  // the action may replace itself
    action(*this);
    return true;
}

}  // namespace ui
