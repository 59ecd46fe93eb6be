#pragma once

#include <memory>
#include <string>

namespace ui {
class Font;
class Label;
class TextView;
}  // namespace ui

namespace shell {

// The grey placeholder of the app's text views.
//
// Each text view has its own placeholder label, made on the first setPlaceholder: x 10, y 0,
// the view's width, the view's height but at most 30, light grey, the view's font. It is
// hidden exactly while its own view holds text, so typing in one text view never touches
// another's placeholder; a text set in code counts too, and a view that already holds text
// when it gets a placeholder does not show it. The text view keeps the label up to date
// itself (on every edit, before the delegate and the text-did-change notification hear of
// it), so nothing needs to observe the notification or take the view's delegate, and a
// screen may set its own delegate freely.
class TextViewPlaceholder {
public:
    TextViewPlaceholder() = delete;

    // Stores the text as the view's placeholder; later calls change the label's text.
    static void setPlaceholder(ui::TextView& view, const std::string& placeholder);
    static const std::string& placeholder(const ui::TextView& view);
    // Sets the font of the text and of the placeholder label.
    static void setFont(ui::TextView& view, const ui::Font& font);
    // Null until setPlaceholder.
    static const std::shared_ptr<ui::Label>& placeholderLabel(const ui::TextView& view);
};

}  // namespace shell
