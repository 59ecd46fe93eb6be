#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/Object.h"
#include "ui/Color.h"
#include "ui/Image.h"

namespace ui {

class View;

// An item of a navigation or tool bar: an image, a plain title, a custom
// view, a system item or an empty (space) item, with an action. The bar that
// shows it builds the button; tests (and that button) run the action through
// sendAction(). The custom view is owned by the item.
class BarButtonItem : public foundation::Object {
public:
    enum class Style { Plain, Bordered, Done };
    enum class SystemItem { None, Done, Cancel, Edit, Save, Add, FlexibleSpace, FixedSpace, Search, Refresh };
    using Action = std::function<void(BarButtonItem&)>;

    static std::shared_ptr<BarButtonItem> withTitle(std::string title, Style style = Style::Plain, Action action = {});
    static std::shared_ptr<BarButtonItem> withImage(std::shared_ptr<Image> image, Style style = Style::Plain,
                                                    Action action = {});
    static std::shared_ptr<BarButtonItem> withCustomView(std::shared_ptr<View> view);
    static std::shared_ptr<BarButtonItem> withSystemItem(SystemItem item, Action action = {});
    // An item with nothing in it (a blank slot).
    static std::shared_ptr<BarButtonItem> empty();

    BarButtonItem() = default;

    const std::string& title() const { return title_; }
    void setTitle(std::string t) { title_ = std::move(t); }
    const std::shared_ptr<Image>& image() const { return image_; }
    void setImage(std::shared_ptr<Image> i) { image_ = std::move(i); }
    const std::shared_ptr<View>& customView() const { return customView_; }
    void setCustomView(std::shared_ptr<View> v) { customView_ = std::move(v); }
    Style style() const { return style_; }
    void setStyle(Style s) { style_ = s; }
    SystemItem systemItem() const { return systemItem_; }
    std::optional<Color> tintColor() const { return tintColor_; }
    void setTintColor(std::optional<Color> c) { tintColor_ = c; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    long tag() const { return tag_; }
    void setTag(long t) { tag_ = t; }
    double width() const { return width_; }
    void setWidth(double w) { width_ = w; }

    bool hasAction() const { return static_cast<bool>(action_); }
    void setAction(Action action) { action_ = std::move(action); }
    // The target is held weakly.
    template <class T, class C>
    void setAction(const std::shared_ptr<T>& target, void (C::*method)(BarButtonItem&)) {
        std::weak_ptr<T> weak = target;
        action_ = [weak, method](BarButtonItem& item) {
            if (auto t = weak.lock()) ((*t).*method)(item);
        };
    }
    // Runs the action when the item is enabled; false when nothing ran.
    bool sendAction();

    bool isEmpty() const { return title_.empty() && !image_ && !customView_ && systemItem_ == SystemItem::None; }

private:
    std::string title_;
    std::shared_ptr<Image> image_;
    std::shared_ptr<View> customView_;
    Style style_ = Style::Plain;
    SystemItem systemItem_ = SystemItem::None;
    std::optional<Color> tintColor_;
    bool enabled_ = true;
    long tag_ = 0;
    double width_ = 0;
    Action action_;
};

}  // namespace ui
