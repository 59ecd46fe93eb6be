#pragma once

#include <memory>
#include <string>

#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/TextInput.h"
#include "ui/TextViewDelegate.h"
#include "ui/View.h"

namespace ui {

// A multi-line text input (see TextInput for the edit path and the secret
// rule). Each user edit: shouldChangeText (may refuse) -> the text changes ->
// the placeholder follows -> textViewDidChange -> the text-did-change
// notification (object: this text view). setText reports nothing to the
// delegate or the centre.
//
// Placeholder: setPlaceholder gives the view its own placeholder label
// (made once, a subview at x 10, y 0, the view's width, at most 30 high,
// light grey, the view's font; later calls change its text). The label is
// hidden exactly while the view holds text, whether the text came from the
// user or from code. setFont sets the font of the text and of the label.
//
// Drawing (by the renderer): the text wraps by words within textRect(), in
// the font, colour and alignment, from its top, and is cut off at the
// bounds; there is no scrolling. A secret view shows one dot per character.
class TextView : public View, public TextInput {
    QV_VIEW_CLASS(TextView, View)
public:
    static std::shared_ptr<TextView> make(const Rect& frame = {}) {
        return foundation::Object::create<TextView>(frame);
    }
    explicit TextView(const Rect& frame = {});

    const Font& font() const { return font_; }
    void setFont(const Font& font);
    const Color& textColor() const { return textColor_; }
    void setTextColor(const Color& c) { textColor_ = c; }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment a) { alignment_ = a; }
    bool isEditable() const override { return editable_; }
    void setEditable(bool on);
    bool isSelectable() const { return selectable_; }
    void setSelectable(bool on) { selectable_ = on; }

    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string placeholder);
    // Null until setPlaceholder.
    const std::shared_ptr<Label>& placeholderLabel() const { return placeholderLabel_; }

    std::shared_ptr<TextViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TextViewDelegate> d) { delegate_ = std::move(d); }

    const std::shared_ptr<View>& inputAccessoryView() const { return inputAccessoryView_; }
    void setInputAccessoryView(std::shared_ptr<View> v) { inputAccessoryView_ = std::move(v); }

    bool isEditing() const { return isFirstResponder(); }

    // The margins of the text inside the bounds: 8 points above and below, 5 at each side.
    static constexpr EdgeInsets kTextInsets{8, 5, 8, 5};
    // Where the text's lines are laid out: the bounds less kTextInsets.
    Rect textRect() const;

    // Responder: editable (or selectable) views in a window; asks and tells
    // the delegate, posts the did-begin / did-end notifications.
    bool canBecomeFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    // View
    std::string displayedText() const override { return safeText(); }
    void appendDebugProperties(DebugProperties& out) const override;

protected:
    bool shouldChangeText(foundation::Utf16Range range, std::string_view replacement) override;
    void textDidChangeByUser() override;
    void textDidChangeInCode() override;

private:
    void updatePlaceholder();

    Font font_ = Font::systemFont(12);
    Color textColor_ = Color::black();
    TextAlignment alignment_ = TextAlignment::Natural;
    bool editable_ = true;
    bool selectable_ = true;
    std::string placeholder_;
    std::shared_ptr<Label> placeholderLabel_;
    std::weak_ptr<TextViewDelegate> delegate_;
    std::shared_ptr<View> inputAccessoryView_;
};

}  // namespace ui
