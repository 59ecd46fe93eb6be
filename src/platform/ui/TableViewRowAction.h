#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/Object.h"
#include "ui/Color.h"
#include "ui/IndexPath.h"

namespace ui {

// A button revealed by swiping a table row to the left.
class TableViewRowAction : public foundation::Object {
public:
    enum class Style { Default, Destructive, Normal };
    using Handler = std::function<void(TableViewRowAction&, const IndexPath&)>;

    static std::shared_ptr<TableViewRowAction> make(Style style, std::string title, Handler handler) {
        return foundation::Object::create<TableViewRowAction>(style, std::move(title), std::move(handler));
    }
    TableViewRowAction(Style style, std::string title, Handler handler)
        : style_(style), title_(std::move(title)), handler_(std::move(handler)) {}

    Style style() const { return style_; }
    const std::string& title() const { return title_; }
    void setTitle(std::string t) { title_ = std::move(t); }
    // Red for destructive and default actions, grey for normal ones, unless set.
    Color backgroundColor() const;
    void setBackgroundColor(std::optional<Color> c) { background_ = c; }
    void perform(const IndexPath& path);

private:
    Style style_;
    std::string title_;
    Handler handler_;
    std::optional<Color> background_;
};

}  // namespace ui
