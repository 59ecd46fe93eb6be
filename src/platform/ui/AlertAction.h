/*
 * Holds one alert button's title, style, enabled flag and optional handler. AlertController builds
 * the button from the title and style, and calls run only after a tap on an enabled action.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/Object.h"

namespace ui {

// One button of an AlertController: a title, a style and the handler its tap runs.
class AlertAction : public foundation::Object {
public:
    // Cancel gets a bold title and Destructive a red title color when AlertController builds the
    // button.
    enum class Style { Default, Cancel, Destructive };
    using Handler = std::function<void(AlertAction&)>;

    // With the default empty handler, run does nothing.
    static std::shared_ptr<AlertAction> make(std::string title, Style style, Handler handler = {}) {
        return foundation::Object::create<AlertAction>(std::move(title), style, std::move(handler));
    }
    AlertAction(std::string title, Style style, Handler handler)
        : title_(std::move(title)), style_(style), handler_(std::move(handler)) {}

    const std::string& title() const { return title_; }
    Style style() const { return style_; }
    // A disabled action makes AlertController ignore taps on it.
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    void run();

private:
    std::string title_;
    Style style_;
    Handler handler_;
    bool enabled_ = true;
};

}  // namespace ui
