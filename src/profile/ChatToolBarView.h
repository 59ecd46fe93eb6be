#pragma once

// ChatToolBarView: the private chat's one-line input bar, 40 high: a container of the bar's
// bounds holding a borderless white text field of the same bounds ("输入您想说的", return key
// Send; accessibility id chatTextField), whose text and placeholder start kTextInset in from
// the bar's left edge (a blank left view). The return key hands the field's text to the
// delegate's sendText and then clears the field; the keyboard stays up.
//
// Main thread only.

#include <memory>
#include <string>

#include "profile/ChatToolBarViewDelegate.h"
#include "ui/TextFieldDelegate.h"
#include "ui/View.h"

namespace ui {
class TextField;
}

namespace profile {

class ChatToolBarView : public ui::View, public ui::TextFieldDelegate {
    QV_VIEW_CLASS(ChatToolBarView, ui::View)

public:
    static constexpr double kHeight = 40;
    static constexpr const char* kPlaceholder = "输入您想说的";
    static constexpr double kTextInset = 10;

    static std::shared_ptr<ChatToolBarView> make(const ui::Rect& frame) {
        return foundation::Object::create<ChatToolBarView>(frame);
    }
    explicit ChatToolBarView(const ui::Rect& frame);

    void setDelegate(std::weak_ptr<ChatToolBarViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<ChatToolBarViewDelegate> delegate() const { return delegate_.lock(); }

    const std::shared_ptr<ui::View>& containerView() const { return container_; }
    const std::shared_ptr<ui::TextField>& textField() const { return textField_; }

    // The field and its container give up the keyboard, then editing ends as for any view.
    bool endEditing(bool force);

    bool textFieldShouldReturn(ui::TextField& field) override;

protected:
    void didCreate() override;

private:
    std::weak_ptr<ChatToolBarViewDelegate> delegate_;
    std::shared_ptr<ui::View> container_;
    std::shared_ptr<ui::TextField> textField_;
};

}  // namespace profile
