#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ui/View.h"

namespace ui {

// The title of a tab bar item view. Answers the platform's class name
// "UITabBarButtonLabel" to kind-of tests by name.
class TabBarButtonLabel : public View {
public:
    explicit TabBarButtonLabel(const Rect& frame = {}) : View(frame) { setUserInteractionEnabled(false); }
    bool isKindOfClassNamed(std::string_view name) const override;

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    std::optional<Color> textColor() const { return textColor_; }
    void setTextColor(std::optional<Color> color) { textColor_ = color; }

    std::string displayedText() const override { return text_; }
    void appendDebugProperties(DebugProperties& out) const override;

private:
    std::string text_;
    std::optional<Color> textColor_;
};

}  // namespace ui
