#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ModalAlertViewDelegate.h"
#include "ui/View.h"

namespace ui {

// A custom modal alert card: a title, an optional message, a content view the
// owner fills (it spans the card above the button row, behind the title) and
// a row of buttons numbered from 0 in the given order.
//
// show() centres the card over a dimmed backdrop covering the key window and
// keeps it alive until it closes (window-level, like BlockAlertView). A tap
// closes it and then tells the delegate; dismiss() closes it without telling
// anyone. The delegate is held weakly and may be cleared (null).
class ModalAlertView : public View {
    QV_VIEW_CLASS(ModalAlertView, View)
public:
    static constexpr double kButtonHeight = 44;

    static std::shared_ptr<ModalAlertView> make(const Rect& frame, std::string title, std::string message,
                                                std::vector<std::string> buttonTitles,
                                                std::weak_ptr<ModalAlertViewDelegate> delegate = {}) {
        auto alert = foundation::Object::create<ModalAlertView>(frame, std::move(title), std::move(message),
                                                                std::move(buttonTitles), std::move(delegate));
        alert->connectButtons();
        return alert;
    }
    ModalAlertView(const Rect& frame, std::string title, std::string message, std::vector<std::string> buttonTitles,
                   std::weak_ptr<ModalAlertViewDelegate> delegate);

    const std::string& title() const { return title_; }
    const std::string& message() const { return message_; }
    std::shared_ptr<ModalAlertViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ModalAlertViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<View>& contentView() const { return content_; }
    // Replaces the content view (null: an empty one).
    void setContentView(std::shared_ptr<View> view);
    long numberOfButtons() const { return static_cast<long>(buttons_.size()); }
    std::shared_ptr<Button> buttonAtIndex(long index) const;
    const std::shared_ptr<View>& backdropView() const { return backdrop_; }

    void show();
    bool isVisible() const { return visible_; }
    // As a user's tap; false when not shown or out of range.
    bool tapButtonAtIndex(long index);
    void dismiss();

    // The alert shown last and still open (null: none).
    static std::shared_ptr<ModalAlertView> currentAlert();
    static void dismissAll();

    void layoutSubviews() override;

private:
    void connectButtons();
    void buttonTapped(long index);

    std::string title_;
    std::string message_;
    std::weak_ptr<ModalAlertViewDelegate> delegate_;
    std::shared_ptr<View> content_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<Label> messageLabel_;
    std::vector<std::shared_ptr<Button>> buttons_;
    std::shared_ptr<View> backdrop_;
    bool visible_ = false;
};

}  // namespace ui
