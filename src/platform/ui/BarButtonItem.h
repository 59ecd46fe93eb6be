#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/Object.h"
#include "ui/Color.h"
#include "ui/HandlerList.h"
#include "ui/Image.h"

namespace ui {

class Button;
class View;

// An item of a navigation or tool bar: an image, a plain title, a custom
// view, a system item or an empty (space) item, with an action. The bar that
// shows it builds the button (makeView) and keeps it in step with the item
// through the change handlers; that button (and tests) run the action through
// sendAction(). The custom view is owned by the item; a bar shows it as it is.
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
    void setTitle(std::string t);
    const std::shared_ptr<Image>& image() const { return image_; }
    void setImage(std::shared_ptr<Image> i);
    const std::shared_ptr<View>& customView() const { return customView_; }
    void setCustomView(std::shared_ptr<View> v);
    Style style() const { return style_; }
    void setStyle(Style s);
    SystemItem systemItem() const { return systemItem_; }
    std::optional<Color> tintColor() const { return tintColor_; }
    void setTintColor(std::optional<Color> c);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on);
    long tag() const { return tag_; }
    void setTag(long t) { tag_ = t; }
    double width() const { return width_; }
    void setWidth(double w);
    // The title a bar shows: the item's own, else the system item's ("完成"
    // for Done, "+" for Add, ...); empty for images, custom views and spaces.
    std::string displayTitle() const;
    bool isSpace() const { return systemItem_ == SystemItem::FlexibleSpace || systemItem_ == SystemItem::FixedSpace; }

    // --- the view a bar shows
    // The custom view, or a new button that runs the action on touch-up-inside
    // (brought in line by updateButton); null for spaces.
    std::shared_ptr<View> makeView();
    // Title, image, enabled state and title colour (the item's tint, else
    // `barTint`) of a button made by makeView.
    void updateButton(Button& button, std::optional<Color> barTint) const;

    // Run after every change of what the item shows (not of its action).
    uint64_t addChangeHandler(std::function<void()> handler) { return changeHandlers_.add(std::move(handler)); }
    void removeChangeHandler(uint64_t id) { changeHandlers_.remove(id); }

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
    HandlerList<> changeHandlers_;
};

}  // namespace ui
