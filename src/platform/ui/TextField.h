#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ui/Control.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/TextFieldDelegate.h"
#include "ui/TextInput.h"

namespace ui {

// A one-line text input (see TextInput for the edit path and the secret rule).
//
// Editing: becomeFirstResponder needs the field enabled, in a window and the
// delegate's shouldBeginEditing; it then tells didBeginEditing, sends
// EditingDidBegin and posts the did-begin notification. Resigning asks
// shouldEndEditing, then tells didEndEditing, sends EditingDidEnd and posts
// the did-end notification. Each user edit: shouldChangeCharacters (may
// refuse) -> the text changes -> EditingChanged -> the text-did-change
// notification (object: the field). setText sends nothing.
//
// Side views: leftView and rightView are subviews placed by layout at
// leftViewRectForBounds / rightViewRectForBounds (both overridable: by
// default the view's own size at the left or right edge, centred
// vertically) and shown per their mode.
class TextField : public Control, public TextInput {
    QV_VIEW_CLASS(TextField, Control)
public:
    enum class BorderStyle { None, Line, Bezel, RoundedRect };
    enum class ViewMode { Never, WhileEditing, UnlessEditing, Always };

    static std::shared_ptr<TextField> make(const Rect& frame = {}) {
        return foundation::Object::create<TextField>(frame);
    }
    explicit TextField(const Rect& frame = {});

    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string placeholder) { placeholder_ = std::move(placeholder); }
    // None: the platform's grey (70% white).
    std::optional<Color> placeholderColor() const { return placeholderColor_; }
    void setPlaceholderColor(std::optional<Color> c) { placeholderColor_ = c; }
    const Font& font() const { return font_; }
    void setFont(const Font& font) { font_ = font; }
    const Color& textColor() const { return textColor_; }
    void setTextColor(const Color& c) { textColor_ = c; }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment a) { alignment_ = a; }
    BorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(BorderStyle s) { borderStyle_ = s; }
    // The caret colour is the view's tintColor().

    bool isSecureTextEntry() const { return secureTextEntry_; }
    void setSecureTextEntry(bool on) { secureTextEntry_ = on; }
    bool clearsOnBeginEditing() const { return clearsOnBeginEditing_; }
    void setClearsOnBeginEditing(bool on) { clearsOnBeginEditing_ = on; }

    std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TextFieldDelegate> d) { delegate_ = std::move(d); }

    // --- side views
    const std::shared_ptr<View>& leftView() const { return leftView_; }
    void setLeftView(std::shared_ptr<View> view);
    ViewMode leftViewMode() const { return leftViewMode_; }
    void setLeftViewMode(ViewMode m);
    const std::shared_ptr<View>& rightView() const { return rightView_; }
    void setRightView(std::shared_ptr<View> view);
    ViewMode rightViewMode() const { return rightViewMode_; }
    void setRightViewMode(ViewMode m);
    virtual Rect leftViewRectForBounds(const Rect& bounds) const;
    virtual Rect rightViewRectForBounds(const Rect& bounds) const;
    // The text's area: the bounds less the shown side views.
    virtual Rect textRectForBounds(const Rect& bounds) const;

    // --- keyboard replacements
    // While the field is first responder they stand at the bottom of its window, across its
    // width, in one container (accessibility id kInputViewsId, in front of everything): the
    // accessory view (its own height, kDefaultAccessoryHeight without one) above the input view
    // (its own height, kDefaultInputViewHeight without one). The container leaves the window
    // when the field gives up the focus in any way (resigning, a forced end of editing, leaving
    // the window, its teardown). Set them before the field becomes first responder.
    static constexpr const char* kInputViewsId = "inputViews";
    static constexpr double kDefaultInputViewHeight = 216;
    static constexpr double kDefaultAccessoryHeight = 44;
    const std::shared_ptr<View>& inputView() const { return inputView_; }
    void setInputView(std::shared_ptr<View> v) { inputView_ = std::move(v); }
    const std::shared_ptr<View>& inputAccessoryView() const { return inputAccessoryView_; }
    void setInputAccessoryView(std::shared_ptr<View> v) { inputAccessoryView_ = std::move(v); }

    bool isEditing() const { return editing_ && isFirstResponder(); }
    // The return key: asks shouldReturn; yes sends EditingDidEndOnExit.
    // Answers the delegate's answer.
    bool pressReturn();
    // The clear button: asks shouldClear, then empties the field as a user
    // edit would. Answers whether it was cleared.
    bool clearText();

    // Responder
    bool canBecomeFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    // View
    void layoutSubviews() override;
    std::string displayedText() const override { return safeText(); }
    void appendDebugProperties(DebugProperties& out) const override;

protected:
    void forgetFirstResponder() override;
    bool shouldChangeText(foundation::Utf16Range range, std::string_view replacement) override;
    void textDidChangeByUser() override;
    bool secureContent() const override { return secureTextEntry_; }

private:
    bool sideViewShows(ViewMode mode) const;
    void placeSideViews();
    void showInputViews();
    void hideInputViews();

    std::string placeholder_;
    std::optional<Color> placeholderColor_;
    Font font_ = Font::systemFont(17);
    Color textColor_ = Color::black();
    TextAlignment alignment_ = TextAlignment::Natural;
    BorderStyle borderStyle_ = BorderStyle::None;
    bool secureTextEntry_ = false;
    bool clearsOnBeginEditing_ = false;
    bool editing_ = false;
    std::weak_ptr<TextFieldDelegate> delegate_;
    std::shared_ptr<View> leftView_;
    std::shared_ptr<View> rightView_;
    ViewMode leftViewMode_ = ViewMode::Never;
    ViewMode rightViewMode_ = ViewMode::Never;
    std::shared_ptr<View> inputView_;
    std::shared_ptr<View> inputAccessoryView_;
};

}  // namespace ui
