/*
 * Builds bar items through static factories, each setting only the fields its kind needs, and
 * turns them into views for a bar. Every setter that changes what the item shows runs the change
 * handlers, so the bar can refresh the button it built; setTag and setAction do not. The built
 * button holds the item only weakly and reaches the action through sendAction, which checks the
 * enabled state.
 */
#include "ui/BarButtonItem.h"

#include "ui/Button.h"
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

// No title, image, custom view or system item, so isEmpty() is true and isSpace() false.
std::shared_ptr<BarButtonItem> BarButtonItem::empty() { return foundation::Object::create<BarButtonItem>(); }

void BarButtonItem::setTitle(std::string t) {
    title_ = std::move(t);
    changeHandlers_.run();
}

void BarButtonItem::setImage(std::shared_ptr<Image> i) {
    image_ = std::move(i);
    changeHandlers_.run();
}

void BarButtonItem::setCustomView(std::shared_ptr<View> v) {
    customView_ = std::move(v);
    changeHandlers_.run();
}

void BarButtonItem::setStyle(Style s) {
    style_ = s;
    changeHandlers_.run();
}

void BarButtonItem::setTintColor(std::optional<Color> c) {
    tintColor_ = c;
    changeHandlers_.run();
}

void BarButtonItem::setEnabled(bool on) {
    enabled_ = on;
    changeHandlers_.run();
}

void BarButtonItem::setWidth(double w) {
    width_ = w;
    changeHandlers_.run();
}

// The item's own title wins: an Edit item titled "Change" shows "Change". Items with no system
// title, such as None or the spaces, fall to the default and show nothing.
std::string BarButtonItem::displayTitle() const {
    if (!title_.empty()) return title_;
    switch (systemItem_) {
        case SystemItem::Done: return "完成";
        case SystemItem::Cancel: return "取消";
        case SystemItem::Edit: return "编辑";
        case SystemItem::Save: return "保存";
        case SystemItem::Add: return "+";
        case SystemItem::Search: return "搜索";
        case SystemItem::Refresh: return "刷新";
        default: return {};
    }
}

std::shared_ptr<View> BarButtonItem::makeView() {
    // A custom view is handed back itself, so repeated calls return the same view rather than new
    // ones.
    if (isSpace()) return nullptr;
    if (customView_) return customView_;
    auto button = Button::make(Button::Type::Custom);
    // The button holds the item weakly and does not keep it alive; once the item is gone, a tap
    // does nothing.
    std::weak_ptr<BarButtonItem> weak = weakSelf<BarButtonItem>();
    button->addTarget(
        [weak](Control&) {
            if (auto item = weak.lock()) item->sendAction();
        },
        ControlEvent::TouchUpInside);
    // There is no bar tint at creation; the bar passes its own tint on later updates.
    updateButton(*button, std::nullopt);
    return button;
}

void BarButtonItem::updateButton(Button& button, std::optional<Color> barTint) const {
    const std::string title = displayTitle();
    // An empty display title is passed as no title at all.
    button.setTitle(title.empty() ? std::nullopt : std::optional<std::string>(title));
    button.setImage(image_);
    button.setEnabled(enabled_);
    // The item's tint wins over the bar's; with neither set, the button's title colour is left
    // untouched.
    if (auto color = tintColor_ ? tintColor_ : barTint) button.setTitleColor(color);
}

bool BarButtonItem::sendAction() {
    if (!enabled_ || !action_) return false;
    // Keeps the item alive while the action runs, even if the action drops the last outside
    // reference to it.
    auto keep = sharedSelf<BarButtonItem>();
    // The copy keeps the running closure alive when the action calls setAction on this item.
    Action action = action_;  // the action may replace itself
    action(*this);
    return true;
}

}  // namespace ui
